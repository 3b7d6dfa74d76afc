#include "cli/terminal.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <climits>

namespace cli {

bool isTerminal(std::FILE *stream) {
    return ::_isatty(::_fileno(stream)) != 0;
}

bool isRegularFile(std::FILE *stream) {
    struct _stat64 info {};
    return ::_fstat64(::_fileno(stream), &info) == 0 && (info.st_mode & _S_IFREG) != 0;
}

bool sameFile(std::FILE *a, std::FILE *b) {
    // Two consoles of one process are the same console.
    return isTerminal(a) && isTerminal(b);
}

std::ptrdiff_t readAvailable(std::FILE *stream, char *buffer, std::size_t size) {
    return ::_read(::_fileno(stream), buffer, unsigned(size > INT_MAX ? INT_MAX : size));
}

void setBinaryMode(std::FILE *stream) {
    ::_setmode(::_fileno(stream), _O_BINARY);
}

ClosedDescriptors holdClosedStandardDescriptors() {
    return {}; // a Windows program's standard handles are never reused for Qt's own files
}

void ignoreBrokenPipes() {} // a closed pipe is already a failed write

} // namespace cli

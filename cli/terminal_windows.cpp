#include "cli/terminal.h"

#include <fcntl.h>
#include <io.h>

namespace cli {

bool isTerminal(std::FILE *stream) {
    return ::_isatty(::_fileno(stream)) != 0;
}

void setBinaryMode(std::FILE *stream) {
    ::_setmode(::_fileno(stream), _O_BINARY);
}

} // namespace cli

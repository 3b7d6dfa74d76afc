#include "cli/terminal.h"

#include <unistd.h>

namespace cli {

bool isTerminal(std::FILE *stream) {
    return ::isatty(::fileno(stream)) == 1;
}

void setBinaryMode(std::FILE *) {} // POSIX streams never translate

} // namespace cli

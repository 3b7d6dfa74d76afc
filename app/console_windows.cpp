#include "app/console.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace console {
namespace {

UINT inputPage = 0;
UINT outputPage = 0;

void restore() {
    SetConsoleOutputCP(outputPage);
    SetConsoleCP(inputPage);
}

} // namespace

void useUtf8() {
    for (std::FILE *stream : {stdout, stderr}) {
        std::fflush(stream);
        if (::_fileno(stream) >= 0) // a stream that was never open has none
            ::_setmode(::_fileno(stream), _O_BINARY);
    }
    outputPage = GetConsoleOutputCP();
    inputPage = GetConsoleCP();
    if (outputPage == 0)
        return; // no console: pipes and files take the bytes as they are
    SetConsoleOutputCP(CP_UTF8);
    // Rows typed for a batch arrive as Windows-1252, an encoding the batch reads; a UTF-8
    // console input loses the letters beyond ASCII on older Windows.
    SetConsoleCP(1252);
    std::atexit(restore);
}

} // namespace console

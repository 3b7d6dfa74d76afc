#pragma once

#include <cstddef>
#include <cstdio>

namespace cli {

// Whether the stream is an interactive terminal (progress is shown only there).
bool isTerminal(std::FILE *stream);

// Whether the stream is a file on disk (not a pipe, a terminal or a device).
bool isRegularFile(std::FILE *stream);

// Whether two streams lead to the same file or terminal.
bool sameFile(std::FILE *a, std::FILE *b);

// Reads what is there, waiting only until some bytes arrive: a row sent down a pipe is answered
// without waiting for more. The count, 0 at the end, -1 on an error. The stream must not have
// been read through its buffer before.
std::ptrdiff_t readAvailable(std::FILE *stream, char *buffer, std::size_t size);

// The standard descriptors 0-2 that were closed when the program started. Each is then held by
// the null device, so that no file opened later takes its number (Qt's event notifier would
// otherwise become standard output). Call before anything opens a file.
struct ClosedDescriptors {
    bool in = false, out = false, err = false;
};
ClosedDescriptors holdClosedStandardDescriptors();

// A write to a pipe whose reader has gone fails with an error to report, instead of ending the
// program without a word.
void ignoreBrokenPipes();

// Makes the stream pass bytes unchanged: line ends and the byte-order mark are the batch's own.
void setBinaryMode(std::FILE *stream);

} // namespace cli

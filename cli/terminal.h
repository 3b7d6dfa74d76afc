#pragma once

#include <cstdio>

namespace cli {

// Whether the stream is an interactive terminal (progress is shown only there).
bool isTerminal(std::FILE *stream);

// Makes the stream pass bytes unchanged: line ends and the byte-order mark are the batch's own.
void setBinaryMode(std::FILE *stream);

} // namespace cli

#pragma once

// The command-line programs write UTF-8 and '\n' on every system. On Windows the standard
// streams would otherwise turn '\n' into "\r\n" and a console would show the UTF-8 in its own
// code page; the console gets its code pages back when the program ends.
namespace console {

void useUtf8();

} // namespace console

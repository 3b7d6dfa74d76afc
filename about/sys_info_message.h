#pragma once

#include <string>

namespace about {

// The launcher's message box, through the program's message seam.
void showSysInfoMessage(const std::string &text);

} // namespace about

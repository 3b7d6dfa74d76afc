#pragma once

#include <QString>

#include <cstdint>

namespace app {

struct Version {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t revision = 0;
};

// "Quendra": caption of message boxes, the About title, the product word in the mail subject.
QString title();

// The running program's version numbers.
Version version();

// Major, minor and revision in decimal, no leading zeros: 1.1.0, 2.10.3.
QString versionText(Version v);
QString versionText();

} // namespace app

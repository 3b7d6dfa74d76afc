#pragma once

#include "app/seam.h"

#include <memory>

namespace accessibility {

// The seam for the desktop's high-contrast setting, read when a window is built. Tests install
// a stand-in, so that the machine's theme does not change what they see.
class DesktopContrast : public app::Seam<DesktopContrast> {
public:
    virtual ~DesktopContrast() = default;
    virtual bool highContrast() const = 0;

    // Windows: the system's high-contrast flag. Elsewhere: a GTK theme named HighContrast (in
    // GTK_THEME or the GNOME setting), or GNOME's accessibility switch for high contrast.
    static std::unique_ptr<DesktopContrast> makeDefault();
};

} // namespace accessibility

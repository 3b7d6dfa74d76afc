#pragma once

#include <QDate>
#include <QString>

#include "app/seam.h"

#include <memory>

namespace app {

// The clock seam: what "today" is. Tests install a fixed clock.
class Clock : public Seam<Clock> {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;

    // The system's clock.
    static std::unique_ptr<Clock> makeDefault();
};

// The current year as four digits, never a text lower than "2001" (author credits).
QString endYear(const Clock &clock = Clock::instance());

} // namespace app

#pragma once

#include <QDate>
#include <QString>

#include <memory>

namespace app {

// The clock seam: what "today" is. Tests install a fixed clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;

    static const Clock &instance();
    // Replaces the clock for the whole program; returns the previous one.
    static std::unique_ptr<Clock> install(std::unique_ptr<Clock> clock);
};

// The current year as four digits, never a text lower than "2001" (author credits).
QString endYear(const Clock &clock = Clock::instance());

} // namespace app

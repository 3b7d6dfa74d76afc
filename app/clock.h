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

// A clock that always says the same day.
std::unique_ptr<Clock> makeFixedClock(QDate day);

// QUENDRA_OGGI=YYYY-MM-DD: the day a run takes for today, so that tests and repeated runs give
// the same answers (two-digit years, the 110-year notice) whatever the date; null when the
// variable is not set or not such a date.
QDate todayFromEnvironment();

// The current year as four digits, never a text lower than "2001" (author credits).
QString endYear(const Clock &clock = Clock::instance());

} // namespace app

#include "app/clock.h"

namespace app {
namespace {

class SystemClock final : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};

std::unique_ptr<Clock> &current() {
    static std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    return clock;
}

} // namespace

const Clock &Clock::instance() {
    return *current();
}

std::unique_ptr<Clock> Clock::install(std::unique_ptr<Clock> clock) {
    std::unique_ptr<Clock> previous = std::move(current());
    current() = clock ? std::move(clock) : std::make_unique<SystemClock>();
    return previous;
}

QString endYear(const Clock &clock) {
    // A text comparison, as the credit line has always done it: a clock before 2001 (or one
    // that gives no year at all) still shows 2001.
    const QString year = QStringLiteral("%1").arg(clock.today().year(), 4, 10, QLatin1Char('0'));
    return year < u"2001" ? QStringLiteral("2001") : year;
}

} // namespace app

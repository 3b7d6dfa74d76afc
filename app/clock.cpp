#include "app/clock.h"

namespace app {
namespace {

class SystemClock final : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDate day) : day_(day) {}
    QDate today() const override { return day_; }

private:
    QDate day_;
};

} // namespace

std::unique_ptr<Clock> Clock::makeDefault() {
    return std::make_unique<SystemClock>();
}

std::unique_ptr<Clock> makeFixedClock(QDate day) {
    return std::make_unique<FixedClock>(day);
}

QDate todayFromEnvironment() {
    return QDate::fromString(qEnvironmentVariable("QUENDRA_OGGI"), Qt::ISODate);
}

QString endYear(const Clock &clock) {
    // A text comparison, as the credit line has always done it: a clock before 2001 (or one
    // that gives no year at all) still shows 2001.
    const QString year = QStringLiteral("%1").arg(clock.today().year(), 4, 10, QLatin1Char('0'));
    return year < u"2001" ? QStringLiteral("2001") : year;
}

} // namespace app

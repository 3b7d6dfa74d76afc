#pragma once

// The day the tests take for today: the clock the window is given, and QUENDRA_OGGI for the
// programs they start, so that no answer (a two-digit year, the 110-year notice) drifts with
// the years.

#include <QDate>
#include <QProcess>
#include <QProcessEnvironment>

namespace testing {

inline QDate casesDay() {
    return QDate(2026, 12, 12);
}

inline QProcessEnvironment
onCasesDay(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) {
    environment.insert(QStringLiteral("QUENDRA_OGGI"), casesDay().toString(Qt::ISODate));
    return environment;
}

} // namespace testing

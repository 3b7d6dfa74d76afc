#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace cli {

struct Streams {
    std::FILE *in = stdin;
    std::FILE *out = stdout;
    std::FILE *err = stderr;
    // Closed when the program started (and since held by the null device).
    bool inClosed = false;
    bool outClosed = false;
};

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitInvalid = 1; // a person, a row or a code that is not valid
constexpr int kExitFailure = 2; // a wrong command line, a file or register that cannot be read

// The whole command: arguments after the program's name, the register used without
// --register, today's date for two-digit years.
int run(const QStringList &arguments, const QString &defaultRegister, QDate today,
        const Streams &streams = {});

} // namespace cli

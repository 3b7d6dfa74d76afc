#pragma once

#include "app/language.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace cli {

struct CommandLine {
    enum class Mode { Help, Version, Single, Batch, Check, Decode };
    Mode mode = Mode::Single;
    QString registerPath; // empty: the register beside the program
    QString outPath;      // --out: the batch writes this file (a sheet's batch needs one)
    QString sheet;        // --foglio: a sheet's number (1 the first) or name; empty: the first
    QStringList values;   // the five values, the batch file (none: standard input), the codes
    QString error;        // in the program's language; set when the command line is wrong

    std::optional<app::Language> language; // --lingua; none: the environment's
};

// Reads the arguments that follow the program's name.
CommandLine parseCommandLine(const QStringList &arguments);

// The --help text: every form with an example.
QString helpText();
// The part of it on sheets and --out.
QString sheetHelpText();

} // namespace cli

// quendra-cf end to end: the real program reads a million rows from a file and writes them with
// their codes to another, as an office would run it; and one person, the start-up included.
#include "register/municipality_list.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRows = 1'000'000;

// A fixed, varied file: names with blanks, apostrophes and accents, dates in several forms,
// both sexes, birthplaces spread over the whole register (in the register's case, in title
// case, a few with typed accents, a few as cadastral codes), and one bad row in a thousand.
QByteArray peopleFile(const municipality::MunicipalityList &list, int rows = kRows) {
    const std::array<const char *, 16> surnames = {
        "Rossi",      "Lo",      "D'Avenzo", "Ai",        "Pavoretti", "De Luca",
        "Nicolò",     "Bianchi", "Esposito", "Ferrari",   "Russo",     "Romano",
        "Dell'Acqua", "Colombo", "Xu",       "Santangelo"};
    const std::array<const char *, 12> names = {"Mario",      "Ida",       "Anna Maria", "Io",
                                                "Gianfranco", "Giuseppe",  "Nicolò",     "Luca",
                                                "Cristina",   "Francesca", "Giovanni",   "Chiara"};
    const std::array<const char *, 6> accented = {
        "Forlì", "Cantù", "San Donà di Piave", "Canicattì", "Forlì del Sannio", "Paternò"};
    std::vector<QByteArray> places;
    for (const municipality::Municipality &row : list.rows()) {
        if (row.active)
            places.push_back(row.name.toUtf8());
    }

    std::uint64_t state = 88172645463325252ull;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    QByteArray file = "cognome;nome;data;sesso;luogo\n";
    file.reserve(48 * qsizetype(rows));
    for (int i = 0; i < rows; ++i) {
        const std::uint64_t r = next();
        const int day = 1 + int(r % 28);
        const int month = 1 + int((r >> 8) % 12);
        const int year = 1930 + int((r >> 16) % 90);
        QByteArray place = places[std::size_t((r >> 24) % places.size())];
        switch ((r >> 40) % 16) {
        case 0:
            place = accented[(r >> 44) % accented.size()];
            break;
        case 1:
            place = "H501";
            break;
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            place = place.left(1) + place.mid(1).toLower();
            break;
        default:
            break;
        }
        QByteArray date;
        if ((r >> 48) % 8 == 0)
            date = QByteArray::number(day) + '-' + QByteArray::number(month) + '-' +
                   QByteArray::number(year % 100);
        else
            date = QByteArray::number(100 + day).mid(1) + '/' +
                   QByteArray::number(100 + month).mid(1) + '/' + QByteArray::number(year);
        if (i % 1000 == 999)
            date = "31/02/1980";
        file += surnames[(r >> 52) % surnames.size()];
        file += ';';
        file += names[(r >> 56) % names.size()];
        file += ';';
        file += date;
        file += ((r >> 60) & 1) ? ";F;" : ";M;";
        file += place;
        file += '\n';
    }
    return file;
}

double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The people file, made once for every benchmark of the run.
const QString &peopleFilePath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString input = dir.filePath(QStringLiteral("persone.csv"));
        const auto list = municipality::MunicipalityList::load(QStringLiteral(QUENDRA_REGISTER));
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(peopleFile(list)) < 0)
            return QString();
        return input;
    }();
    return path;
}

// Runs the program to the end; its exit status, or -1 when it did not run.
int run(const QString &program, const QStringList &arguments, const QString &output) {
    QProcess process;
    process.setStandardOutputFile(output);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program,
                  QStringList{QStringLiteral("--register"), QStringLiteral(QUENDRA_REGISTER)} +
                      arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

// Runs a command on the people file, file to file, once an iteration: its rows a second and its
// CPU time. `command` gives the exit status, or -1 when it did not run.
using FileCommand = std::function<int(const QString &input, const QString &output)>;
void timePeopleFile(benchmark::State &state, const FileCommand &command, int expectedStatus,
                    const char *failure) {
    const QString &input = peopleFilePath();
    if (input.isEmpty()) {
        state.SkipWithError("cannot write the input file");
        return;
    }
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("uscita.csv"));
    double cpu = 0;
    for (auto _ : state) {
        const double before = childCpuSeconds();
        if (command(input, output) != expectedStatus) {
            state.SkipWithError(failure);
            return;
        }
        cpu += childCpuSeconds() - before;
    }
    state.counters["rows_per_s"] =
        benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void BM_BatchMillionRows(benchmark::State &state, const QString &program) {
    // 1 is the expected status: the file holds bad rows on purpose.
    timePeopleFile(
        state,
        [&](const QString &input, const QString &output) {
            return run(program, {QStringLiteral("--batch"), input}, output);
        },
        1, "quendra-cf failed");
}

// The machine's floor for the same file: awk reads each row, splits it at the separators and
// writes it back with a field appended, as the batch does with the code. No fiscal code: a
// yardstick measured in the same run, not a peer that computes one.
void BM_ReadSplitWrite(benchmark::State &state) {
    timePeopleFile(
        state,
        [](const QString &input, const QString &output) {
            QProcess process;
            process.setStandardOutputFile(output);
            process.start(QStringLiteral("awk"),
                          {QStringLiteral("-F;"), QStringLiteral("{ print $0 FS $5 }"), input});
            if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
                return -1;
            return process.exitCode();
        },
        0, "awk failed");
}

// One person, start to end: the process, the register's load, one code.
void BM_OnePerson(benchmark::State &state, const QString &program) {
    const QStringList person = {QStringLiteral("Pavoretti"), QStringLiteral("Gianfranco"),
                                QStringLiteral("07/09/1975"), QStringLiteral("M"),
                                QStringLiteral("Roma")};
    double cpu = 0;
    for (auto _ : state) {
        const double before = childCpuSeconds();
        if (run(program, person, QProcess::nullDevice()) != 0) {
            state.SkipWithError("quendra-cf failed");
            return;
        }
        cpu += childCpuSeconds() - before;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    // --make FILE [ROWS]: the people file alone, to compare two builds' outputs or to profile.
    if (argc >= 3 && QByteArrayView(argv[1]) == "--make") {
        const int rows = argc >= 4 ? std::atoi(argv[3]) : kRows;
        const auto list = municipality::MunicipalityList::load(QStringLiteral(QUENDRA_REGISTER));
        QFile file(QString::fromLocal8Bit(argv[2]));
        return file.open(QIODevice::WriteOnly) && file.write(peopleFile(list, rows)) >= 0 ? 0 : 1;
    }
    // This build's program, and an earlier build's when QUENDRA_CF_BEFORE names one: both in
    // one run, so that the machine's load weighs on both alike.
    std::vector<std::pair<std::string, QString>> programs = {{"this", QStringLiteral(QUENDRA_CF)}};
    if (const QString before = qEnvironmentVariable("QUENDRA_CF_BEFORE"); !before.isEmpty())
        programs.emplace_back("before", before);
    for (const auto &[name, program] : programs) {
        benchmark::RegisterBenchmark(("BM_BatchMillionRows/" + name).c_str(), BM_BatchMillionRows,
                                     program)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(("BM_OnePerson/" + name).c_str(), BM_OnePerson, program)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(20);
    }
    benchmark::RegisterBenchmark("BM_ReadSplitWrite/awk", BM_ReadSplitWrite)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

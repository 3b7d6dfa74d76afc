/*
 * Opens a list of people from a CSV, .xlsx or .ods file, finds the row of column titles and the
 * role of each column, runs each person's row through the checking rules, and saves the file back
 * with two columns added. open reads the bytes in pieces. openData resets the list, hands it to
 * the format's reader, measures the used columns and calls detectColumns, which ends in
 * findCodeColumns. computeAll fills results_ through store, which keeps counts_ in step and
 * interns messages in problems_. findDuplicates then marks rows that share a code. setCell and
 * computeRow redo one row, and saving goes through a file written beside the target and renamed
 * over it.
 */
#include "lists/person_list.h"

#include "app/replace_file.h"
#include "lists/sheet_files.h"
#include "lists/sheet_xml.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <system_error>
#include <thread>
#include <tuple>

namespace lists {

// The suffix is compared lower-cased, so "LIST.CSV" and "a.Xlsx" both match; a name without a
// suffix gives an empty suffix, returns false and leaves format untouched.
bool PersonList::formatOf(const QString &path, Format &format) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv" || suffix == u"txt")
        format = Format::Csv;
    else if (suffix == u"xlsx")
        format = Format::Xlsx;
    else if (suffix == u"ods")
        format = Format::Ods;
    else
        return false;
    return true;
}

QString PersonList::suggestedOutputPath(const QString &path) {
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = info.completeBaseName();
    // completeBaseName keeps every suffix but the last: "a.b.xlsx" gives "a.b-codici.xlsx", and a
    // bare "classe" gives "classe-codici".
    const QString name = suffix.isEmpty() ? base + u"-codici"_qs : base + u"-codici."_qs + suffix;
    return info.dir().filePath(name);
}

QString outOfMemory() {
    return QCoreApplication::translate(
        "lists", "Memoria insufficiente per questo elenco: nessun file è stato scritto.");
}

namespace {

// Memory running out on a list too large is the list's failure, not the program's end.
template <typename Work> bool guarded(QString &error, Work work) {
    // Only std::bad_alloc is caught; any other exception passes through to the caller.
    try {
        return work();
    } catch (const std::bad_alloc &) {
        error = outOfMemory();
        return false;
    }
}

QString unknownFormat() {
    return QCoreApplication::translate(
        "lists", "Formato non riconosciuto: si aprono file .csv, .txt, .xlsx e .ods.");
}

// The whole file, read in pieces so that a cancel is seen while a large file is read.
bool readFile(const QString &path, QByteArray &data, QString &error, Progress *progress) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QCoreApplication::translate("lists", "Impossibile aprire %1: %2")
                    .arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    const qint64 size = file.size();
    if (progress) {
        progress->stage = Progress::Reading;
        progress->total = size;
    }
    // The size is taken once, at open, and reserved so that appending the pieces does not
    // reallocate again and again.
    data.reserve(qsizetype(size));
    // Pieces of 4 MiB (1 << 22 bytes), so a cancel is seen at least once for every 4 MiB read.
    constexpr qint64 kPiece = qint64(1) << 22;
    while (!file.atEnd()) {
        if (progress && progress->cancelled()) {
            error = QCoreApplication::translate("lists", "Annullato.");
            return false;
        }
        const QByteArray piece = file.read(kPiece);
        // An empty piece with an error set is a failed read; an empty piece without one ends the
        // loop, so it cannot spin if atEnd stays false.
        if (piece.isEmpty() && file.error() != QFileDevice::NoError) {
            error = QCoreApplication::translate("lists", "Impossibile leggere %1: %2")
                        .arg(QFileInfo(path).fileName(), file.errorString());
            return false;
        }
        if (piece.isEmpty())
            break;
        data += piece;
        // While reading, done counts bytes against total, the file size.
        if (progress)
            progress->done = data.size();
    }
    return true;
}

} // namespace

bool PersonList::open(const QString &path, QString &error, Progress *progress, int sheet) {
    Format format;
    if (!formatOf(path, format)) {
        error = unknownFormat();
        return false;
    }
    // Catches allocations made while reading too, which openData's own handler does not cover;
    // data is released when the try block ends.
    try {
        QByteArray data;
        // openData runs only when the whole file was read.
        return readFile(path, data, error, progress) &&
               openData(data, format, error, progress, sheet);
    } catch (const std::bad_alloc &) {
        *this = PersonList(); // what was read goes at once
        error = outOfMemory();
        return false;
    }
}

bool PersonList::sheetNamesOf(const QString &path, QStringList &names, QString &error) {
    Format format;
    if (!formatOf(path, format)) {
        error = unknownFormat();
        return false;
    }
    // No progress is given, so this read cannot be cancelled.
    QByteArray data;
    if (!readFile(path, data, error, nullptr))
        return false;
    return readSheetNames(data, format, names, error);
}

// Everything is reset first, so a failed open leaves an empty list holding only the format, the
// bytes and the sheet asked for.
bool PersonList::openData(const QByteArray &data, Format format, QString &error, Progress *progress,
                          int sheet) {
    *this = PersonList();
    format_ = format;
    // Kept whole because saving patches these bytes rather than writing the list from scratch.
    original_ = data;
    sheet_ = sheet;
    // A negative sheet, or any sheet but 0 of a CSV, fails before the reader runs.
    if (sheet < 0 || (format == Format::Csv && sheet > 0)) {
        error = missingSheet(sheet);
        return false;
    }
    bool ok = false;
    try {
        switch (format) {
        case Format::Csv:
            ok = readCsv(*this, error, progress);
            break;
        case Format::Xlsx:
            ok = readXlsx(*this, error, progress);
            break;
        case Format::Ods:
            ok = readOds(*this, error, progress);
            break;
        }
    } catch (const std::bad_alloc &) {
        *this = PersonList(); // what was read goes at once
        error = outOfMemory();
        return false;
    }
    if (!ok)
        return false;
    cells_.finishReading();
    // usedColumns_ becomes one past the rightmost non-blank cell of any row; each row is scanned
    // from the right and stops at the current usedColumns_, since nothing to its left can raise
    // it. Example: rows ending at columns 3 and 5 give 6. Cells of whitespace alone do not count.
    usedColumns_ = 0;
    for (int row = 0; row < cells_.rowCount(); ++row) {
        for (int column = cells_.cellCount(row) - 1; column >= usedColumns_; --column) {
            if (!cells_.cell(row, column).trimmed().isEmpty()) {
                usedColumns_ = column + 1;
                break;
            }
        }
    }
    detectColumns();
    return true;
}

namespace {

// The rows a header is sought in: a title, blank rows and notes may be above it.
constexpr int kHeaderSearchRows = 20;

// The two titles an earlier save wrote, side by side at column and column + 1.
bool isAddedPair(const CellTable &cells, int row, int column) {
    return cells.cell(row, column).trimmed() == QStringView(kAddedCodeTitle) &&
           cells.cell(row, column + 1).trimmed() == QStringView(kAddedOutcomeTitle);
}

} // namespace

void PersonList::detectColumns() {
    columns_ = {};
    headerRow_ = -1;
    unmappedCodes_ = -1;
    addedColumns_ = false;
    // The header is the row that names most roles, two at least.
    int most = 1;
    for (int row = 0; row < std::min(cells_.rowCount(), kHeaderSearchRows); ++row) {
        // A role titled twice in one row counts once.
        std::array<bool, kRoleCount> named{};
        int count = 0;
        for (int column = 0; column < cells_.cellCount(row); ++column) {
            // Titles from the save's own columns onward are not counted.
            if (isAddedPair(cells_, row, column))
                break;
            Role role;
            if (matchTitle(cells_.cell(row, column), role) != TitleMatch::None &&
                !named[std::size_t(role)]) {
                named[std::size_t(role)] = true;
                ++count;
            }
        }
        if (count > most) {
            most = count;
            headerRow_ = row;
        }
    }
    if (headerRow_ >= 0) {
        for (int column = 0; column + 1 < cells_.cellCount(headerRow_); ++column) {
            if (isAddedPair(cells_, headerRow_, column)) {
                // Saved by Quendra before: its columns are rewritten, never read as the file's.
                addedColumns_ = true;
                // usedColumns_ shrinks to the pair's column, so those two columns and any after
                // them are never mapped to roles; a save writes the new cells there again.
                usedColumns_ = column;
                break;
            }
        }
        // A title as it is known beats one with more words after it.
        ColumnMap loose;
        for (int column = 0; column < usedColumns_; ++column) {
            Role role;
            switch (matchTitle(cells_.cell(headerRow_, column), role)) {
            case TitleMatch::Exact:
                if (columns_[role] < 0)
                    columns_[role] = column;
                break;
            case TitleMatch::Loose:
                if (loose[role] < 0)
                    loose[role] = column;
                break;
            case TitleMatch::None:
                break;
            }
        }
        for (int role = 0; role < kRoleCount; ++role) {
            if (columns_[Role(role)] < 0)
                columns_[Role(role)] = loose[Role(role)];
        }
    }
    findCodeColumns();
}

void PersonList::findCodeColumns() {
    // How many of each column's cells hold something, and how many of them a fiscal code.
    std::vector<int> filled(std::size_t(usedColumns_), 0), codes(std::size_t(usedColumns_), 0);
    // The header row and any rows above it are left out; without a header firstPersonRow is 0.
    for (int row = firstPersonRow(); row < cells_.rowCount(); ++row) {
        const int count = std::min(cells_.cellCount(row), usedColumns_);
        for (int column = 0; column < count; ++column) {
            const QStringView cell = cells_.cell(row, column).trimmed();
            if (cell.isEmpty())
                continue;
            ++filled[std::size_t(column)];
            // Only cells between 16 and 24 characters long are given to looksLikeCode.
            if (cell.size() >= 16 && cell.size() <= 24 && looksLikeCode(cell))
                ++codes[std::size_t(column)];
        }
    }
    // A column is free when it has no role or already holds the Code role.
    const auto free = [this](int column) {
        Role role;
        return !columns_.roleOf(column, role) || role == Role::Code;
    };
    // The column mostly of codes, whatever its title.
    int mostly = -1;
    for (int column = 0; column < usedColumns_; ++column) {
        const std::size_t c = std::size_t(column);
        // A column qualifies when more than half of its filled cells are codes: 6 codes of 10
        // filled qualify, 5 do not. The one with most codes wins, the leftmost on a tie.
        if (free(column) && codes[c] > 0 && codes[c] * 2 > filled[c] &&
            (mostly < 0 || codes[c] > codes[std::size_t(mostly)]))
            mostly = column;
    }
    const int titled = columns_[Role::Code];
    // The column found replaces the titled one only when no column is titled for codes or the
    // titled one holds no code at all.
    if (mostly >= 0 && (titled < 0 || codes[std::size_t(titled)] == 0))
        columns_[Role::Code] = mostly;
    if (!hasHeader()) {
        // The five columns of the batch, in order, around the codes.
        int column = 0;
        // Without a header the required roles take columns 0, 1, 2 and on in the order of
        // kRequiredRoles, stepping over the code column: with codes in column 2 they take 0, 1, 3
        // and on. Columns beyond usedColumns_ are not assigned.
        for (const Role role : kRequiredRoles) {
            if (column == columns_[Role::Code])
                ++column;
            if (column < usedColumns_)
                columns_[role] = column++;
        }
    }
    if (columns_[Role::Code] >= 0)
        return;
    // With no code column, the unmapped column holding most codes (no majority needed) is
    // remembered, and ready() stays false until setColumn picks or declines one.
    for (int column = 0; column < usedColumns_; ++column) {
        Role role;
        if (codes[std::size_t(column)] > 0 && !columns_.roleOf(column, role) &&
            (unmappedCodes_ < 0 || codes[std::size_t(column)] > codes[std::size_t(unmappedCodes_)]))
            unmappedCodes_ = column;
    }
}

QString PersonList::headerText(int column) const {
    return hasHeader() ? cells_.cell(headerRow_, column).toString() : QString();
}

// Choosing or declining the code column clears unmappedCodes_ so that ready() can turn true;
// nothing is recomputed here.
void PersonList::setColumn(Role role, int column) {
    columns_[role] = column;
    if (role == Role::Code)
        unmappedCodes_ = -1; // chosen, or declined
}

RowEntries PersonList::entries(int row) const {
    // An unmapped role gives an empty view; the views point into cells_ and hold only while the
    // cells are unchanged.
    const auto at = [&](Role role) {
        const int column = columns_[role];
        return column < 0 ? QStringView() : cells_.cell(row, column);
    };
    return {at(Role::Surname), at(Role::Name),     at(Role::Date), at(Role::Sex),
            at(Role::Place),   at(Role::Province), at(Role::Code)};
}

// The old result's share of counts_ is taken away before the new one is added, so the counts stay
// right when a row is computed again.
void PersonList::store(int row, const RowVerdict &v) {
    Result &r = results_[std::size_t(row)];
    // With a notice a verdict counts under notices, except Different, Blank and Skipped, which
    // count as themselves; Blank counts nowhere, and Skipped is not counted in rows.
    const auto count = [this](Verdict verdict, bool notice, int delta) {
        if (notice && verdict != Verdict::Different && verdict != Verdict::Blank &&
            verdict != Verdict::Skipped) {
            counts_.notices += delta;
            counts_.rows += delta;
            return;
        }
        switch (verdict) {
        case Verdict::Blank:
            return;
        case Verdict::Skipped:
            counts_.skipped += delta;
            return;
        case Verdict::Computed:
            counts_.computed += delta;
            break;
        case Verdict::Correct:
            counts_.correct += delta;
            break;
        case Verdict::CorrectOmocode:
            counts_.omocode += delta;
            break;
        case Verdict::Different:
            counts_.different += delta;
            break;
        case Verdict::Refused:
            counts_.refused += delta;
            break;
        }
        counts_.rows += delta;
    };
    // The old notice flag is worked out as hasNotice does; a fresh Result (Blank, index 0) takes
    // nothing away.
    count(r.verdict, r.verdict != Verdict::Refused && r.problems != 0, -1);
    count(v.verdict, !v.notice.isEmpty(), +1);
    r.verdict = v.verdict;
    r.parts = v.parts;
    // Zeroed first, then at most 16 characters copied, each cast to char; a 16-character code
    // fills the array with no terminator, which codeText handles.
    std::memset(r.code, 0, sizeof r.code);
    for (qsizetype i = 0; i < v.code.size() && i < 16; ++i)
        r.code[i] = char(v.code[i].unicode());
    // A refused row has no code, so no notice: the one index serves both.
    r.problems = textIndex(v.verdict == Verdict::Refused ? v.problems : v.notice);
    r.cause = textIndex(v.cause);
}

// Index 0 stands for the empty text kept at problems_[0]; the same text always gets the same
// index. Example: a first notice gets 1, and the same notice on a later row gets 1 again.
std::uint32_t PersonList::textIndex(const QString &text) {
    if (text.isEmpty())
        return 0;
    auto it = problemIndex_.constFind(text);
    if (it == problemIndex_.cend()) {
        it = problemIndex_.insert(text, std::uint32_t(problems_.size()));
        problems_.push_back(text);
    }
    return *it;
}

void PersonList::findDuplicates() {
    // Each row's keys (its computed code and the file's, fifteen characters, omocode letters as
    // digits) packed in base 36, sorted: the rows of one key are one person's. Sixteen bytes a
    // key keep a million rows to a few tens of megabytes.
    struct Key {
        std::uint64_t high; // the first twelve characters
        std::uint32_t low;  // the last three
        std::int32_t row;
        // row is in the order so that the keys of one code sort earliest row first.
        bool operator<(const Key &o) const {
            return std::tie(high, low, row) < std::tie(o.high, o.low, o.row);
        }
        bool sameCode(const Key &o) const { return high == o.high && low == o.low; }
    };
    std::vector<Key> keys;
    // Mostly one key a row (the file's code is most often the one computed): reserved at once,
    // so that the keys of a long list are not held twice while the vector grows.
    keys.reserve(results_.size());
    const int codeColumn = columns_[Role::Code];
    const auto add = [&keys](const QString &key, int row) {
        // Keys that are not exactly 15 characters are left out.
        if (key.size() != 15)
            return;
        const auto digit = [](QChar c) {
            // '0' to '9' become 0 to 9 and 'A' to 'Z' become 10 to 35; 36^12 fits in 64 bits and
            // 36^3 = 46656 in 32.
            return std::uint64_t(c.isDigit() ? c.unicode() - u'0' : c.unicode() - u'A' + 10);
        };
        Key k{0, 0, row};
        for (int i = 0; i < 12; ++i)
            k.high = k.high * 36 + digit(key[i]);
        for (int i = 12; i < 15; ++i)
            k.low = k.low * 36 + std::uint32_t(digit(key[i]));
        keys.push_back(k);
    };
    for (int row = 0; row < int(results_.size()); ++row) {
        Result &r = results_[std::size_t(row)];
        // Cleared on every row, since a changed row can undo an earlier match.
        r.sameAs = 0;
        // Rows without a computed code take no part.
        if (r.verdict == Verdict::Blank || r.verdict == Verdict::Skipped ||
            r.verdict == Verdict::Refused)
            continue;
        const QString computed = codeKey(QString::fromLatin1(r.code, 16));
        add(computed, row);
        if (codeColumn >= 0) {
            const QString inFile = codeKey(cells_.cell(row, codeColumn));
            if (inFile != computed) // the same key twice would group the row with itself
                add(inFile, row);
        }
    }
    std::sort(keys.begin(), keys.end());
    // Example: rows 3, 7 and 9 with one key give rows 7 and 9 sameAs 4, the earliest row's number
    // counted from 1, 0 meaning none.
    std::size_t first = 0; // of the key's rows, the one that sorts first is the earliest
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (!keys[i].sameCode(keys[first])) {
            first = i;
            continue;
        }
        const int earlier = keys[first].row;
        Result &r = results_[std::size_t(keys[i].row)];
        // A row with two keys can fall in two groups; the smaller earlier row is kept.
        if (earlier != keys[i].row && (r.sameAs == 0 || earlier + 1 < r.sameAs))
            r.sameAs = earlier + 1;
    }
    counts_.duplicates = int(std::count_if(results_.begin(), results_.end(),
                                           [](const Result &r) { return r.sameAs > 0; }));
}

bool PersonList::computeAll(const municipality::MunicipalityList &list, QDate today,
                            Progress *progress, QString *error) {
    try {
        return computeRows(list, today, progress);
    } catch (const std::bad_alloc &) {
        // What was computed goes, so that what is left is consistent.
        results_ = {};
        counts_ = {};
        problems_ = {};
        problemIndex_ = {};
        problems_.emplace_back();
        if (error)
            *error = outOfMemory();
        return false;
    }
}

bool PersonList::computeRows(const municipality::MunicipalityList &list, QDate today,
                             Progress *progress) {
    // One Result for each row, header rows included, all Blank until stored.
    results_.assign(std::size_t(cells_.rowCount()), Result());
    counts_ = {};
    problems_.assign(1, QString());
    problemIndex_.clear();
    if (progress) {
        progress->total = cells_.rowCount();
        progress->done = 0;
        progress->stage = Progress::Computing;
    }
    // With columns still missing every row stays Blank and true is returned.
    if (!ready())
        return true; // nothing to compute until the columns are picked
    // The rows in blocks, each block's first half on a second thread when there is a second
    // core: the rules only read the register and the cells. The verdicts are kept in order.
    constexpr int kBlock = 4096;
    const bool twoThreads = std::thread::hardware_concurrency() > 1;
    // Indexed within the block and reused for each block.
    std::vector<RowVerdict> verdicts(kBlock);
    for (int start = firstPersonRow(); start < cells_.rowCount(); start += kBlock) {
        const int count = std::min(kBlock, cells_.rowCount() - start);
        // Example: a block of 4096 rows gives the worker rows 0 to 2047 and this thread 2048 to
        // 4095; with one core, or fewer than 64 rows, this thread checks them all.
        int half = twoThreads && count >= 64 ? count / 2 : 0;
        const auto check = [&](int from, int to) {
            for (int i = from; i < to; ++i)
                verdicts[std::size_t(i)] = checkRow(entries(start + i), list, today);
        };
        std::exception_ptr failure;
        std::thread worker;
        if (half > 0) {
            try {
                worker = std::thread([&] {
                    try {
                        check(0, half);
                    } catch (...) {
                        // An exception leaving a thread's function ends the program, so it is
                        // carried out and rethrown after the join.
                        failure = std::current_exception();
                    }
                });
            } catch (const std::system_error &) {
                half = 0; // no thread to be had: this one checks the whole block
            }
        }
        try {
            check(half, count);
        } catch (...) {
            // The worker writes into verdicts and captures locals, and destroying a joinable
            // std::thread ends the program, so it is joined before the rethrow.
            if (worker.joinable())
                worker.join();
            throw;
        }
        if (worker.joinable())
            worker.join();
        if (failure)
            std::rethrow_exception(failure);
        // Stored in row order on this thread alone, since store changes counts_ and problems_.
        for (int i = 0; i < count; ++i)
            store(start + i, verdicts[std::size_t(i)]);
        if (progress) {
            // Checked after each block: rows already stored keep their results, later ones stay
            // Blank and no duplicates are marked.
            progress->done.store(start + count, std::memory_order_relaxed);
            if (progress->cancelled())
                return false;
        }
    }
    findDuplicates();
    if (progress)
        progress->done = cells_.rowCount();
    return true;
}

void PersonList::computeRow(int row, const municipality::MunicipalityList &list, QDate today) {
    // Rows above the first person's or past the end are ignored.
    if (row < firstPersonRow() || row >= cells_.rowCount())
        return;
    // Grown so that a list never computed can hold this one row.
    if (results_.size() != std::size_t(cells_.rowCount()))
        results_.resize(std::size_t(cells_.rowCount()));
    // A list not ready stores a default RowVerdict for the row.
    store(row, ready() ? checkRow(entries(row), list, today) : RowVerdict());
    // Run over the whole list, because one row's code can make other rows duplicates or stop them
    // being ones.
    findDuplicates();
}

void PersonList::setCell(int row, int column, const QString &text,
                         const municipality::MunicipalityList &list, QDate today) {
    cells_.setCell(row, column, text);
    // A non-blank cell can widen usedColumns_; clearing a cell never narrows it.
    if (!text.trimmed().isEmpty())
        usedColumns_ = std::max(usedColumns_, column + 1);
    computeRow(row, list, today);
}

Verdict PersonList::verdictKind(int row) const {
    if (row < 0 || std::size_t(row) >= results_.size())
        return Verdict::Blank;
    return results_[std::size_t(row)].verdict;
}

bool PersonList::hasNotice(int row) const {
    if (row < 0 || std::size_t(row) >= results_.size())
        return false;
    const Result &r = results_[std::size_t(row)];
    // A refused row's index holds its refusal messages, not a notice.
    return r.verdict != Verdict::Refused && r.problems != 0;
}

bool PersonList::toCheck(int row) const {
    const Verdict v = verdictKind(row);
    return v == Verdict::Different || v == Verdict::Refused || hasNotice(row);
}

RowVerdict PersonList::verdict(int row) const {
    RowVerdict v;
    if (row < 0 || std::size_t(row) >= results_.size())
        return v;
    const Result &r = results_[std::size_t(row)];
    v.verdict = r.verdict;
    v.parts = r.parts;
    v.code = codeText(row);
    (r.verdict == Verdict::Refused ? v.problems : v.notice) = problems_[r.problems];
    v.cause = problems_[r.cause];
    v.sameAs = r.sameAs;
    return v;
}

QString PersonList::codeText(int row) const {
    if (row < 0 || std::size_t(row) >= results_.size())
        return {};
    const Result &r = results_[std::size_t(row)];
    // strnlen because a full 16-character code has no terminating zero.
    return QString::fromLatin1(r.code, qsizetype(strnlen(r.code, sizeof r.code)));
}

QString PersonList::outcome(int row) const {
    return outcomeText(verdict(row));
}

// Returns whether the row's new cells are to be written.
bool PersonList::newCells(int row, QString &code, QString &outcome) const {
    if (row == headerRow_) {
        // Column titles are data, as the batch's: the same in every language.
        code = QString::fromUtf16(kAddedCodeTitle);
        outcome = QString::fromUtf16(kAddedOutcomeTitle);
        return true;
    }
    if (row < firstPersonRow())
        return false;
    const RowVerdict v = verdict(row);
    if (v.verdict == Verdict::Blank || v.verdict == Verdict::Skipped) {
        // What an earlier save wrote there is no longer true.
        code.clear();
        outcome.clear();
        // A Blank or Skipped row is written only when an earlier save's columns hold text there,
        // so that the stale text is blanked.
        return addedColumns_ && (!cells_.cell(row, usedColumns_).isEmpty() ||
                                 !cells_.cell(row, usedColumns_ + 1).isEmpty());
    }
    code = v.code;
    outcome = outcomeText(v);
    return true;
}

QByteArray PersonList::saveData(QString &error) const {
    switch (format_) {
    case Format::Csv:
        // A CSV is built whole by saveCsv; workbooks are written into a QBuffer over data, empty
        // on failure with the reason in error.
        return saveCsv(false);
    case Format::Xlsx:
    case Format::Ods:
        break;
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!saveSheet(buffer, error))
        return {};
    return data;
}

bool PersonList::saveSheet(QIODevice &device, QString &error) const {
    // Quendra's two columns need two free ones after the last used.
    if (usedColumns_ + 2 > kMaxColumns) {
        error = noRoomForCodes(usedColumns_);
        return false;
    }
    return format_ == Format::Xlsx ? saveXlsx(device, error) : saveOds(device, error);
}

namespace {

// Written beside path and renamed over it, as every file Quendra writes; write fills the file.
// A failure of write's own (its reason in dataError) is told as it is.
bool writeThrough(const QString &path, QString &error,
                  const std::function<bool(QFile &, QString &)> &write) {
    QString dataError;
    const QString failed =
        replace_file::writeFile(path, [&](QFile &file) { return write(file, dataError); });
    // The writer's own reason wins over the reason the replacement gives.
    if (!dataError.isEmpty()) {
        error = dataError;
        return false;
    }
    if (!failed.isEmpty()) {
        error = QCoreApplication::translate("lists", "Impossibile scrivere %1: %2")
                    .arg(QFileInfo(path).fileName(), failed);
        return false;
    }
    return true;
}

bool writeWhole(const QString &path, const QByteArray &data, QString &error) {
    // Succeeds only when every byte was written.
    return writeThrough(path, error,
                        [&](QFile &file, QString &) { return file.write(data) == data.size(); });
}

} // namespace

bool PersonList::save(const QString &path, QString &error) const {
    return guarded(error, [&] { return saveWhole(path, error); });
}

bool PersonList::saveWhole(const QString &path, QString &error) const {
    // Both routes write into the file replace_file gives, so a workbook is streamed straight to
    // disk.
    if (format_ != Format::Csv)
        return writeThrough(path, error,
                            [&](QFile &file, QString &e) { return saveSheet(file, e); });
    return writeThrough(path, error, [&](QFile &file, QString &) { return saveCsv(file, false); });
}

bool PersonList::exportProblems(const QString &path, QString &error) const {
    // problemsData builds the whole export in memory before the write begins.
    return guarded(error, [&] { return writeWhole(path, problemsData(), error); });
}

} // namespace lists

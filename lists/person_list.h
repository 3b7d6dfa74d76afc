#pragma once

#include "lists/cell_table.h"
#include "lists/columns.h"
#include "lists/row_check.h"
#include "register/municipality_list.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

class QIODevice;

#include <atomic>
#include <cstdint>
#include <vector>

namespace lists {

enum class Format { Csv, Xlsx, Ods };

// Watched from another thread while a list is read or computed: rows done of the total
// (bytes while reading), and a request to stop.
struct Progress {
    enum Stage { Reading, Computing, Writing };
    std::atomic<int> stage{Reading};
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> total{0};
    std::atomic<bool> cancel{false};
    bool cancelled() const { return cancel.load(std::memory_order_relaxed); }
};

struct Counts {
    int rows = 0;       // rows with a person
    int skipped = 0;    // rows without one: blank, totals, notes
    int duplicates = 0; // rows of a person an earlier row has already
    // A code that came with a notice counts in notices, not in computed, correct or omocode;
    // a different one stays different (its outcome says the notice too).
    int computed = 0, correct = 0, omocode = 0, notices = 0, different = 0, refused = 0;
    int toCheck() const { return different + refused + notices; }
};

// How a CSV file was written, to write it back the same way.
struct CsvLayout {
    enum class Encoding { Utf8, Windows1252, Utf16LE, Utf16BE } encoding = Encoding::Utf8;
    QByteArray bom;
    char separator = ';';
    std::vector<std::int64_t> rowStart; // byte offset of each row, and the end of the file
    std::vector<bool> rowQuoted;        // the row quotes every field
};

// The message of a list that memory cannot hold.
QString outOfMemory();

class PersonList;
// The readers of each format (sheet_files.cpp, csv_file.cpp): they fill the list's cells.
bool readCsv(PersonList &list, QString &error, Progress *progress);
bool readXlsx(PersonList &list, QString &error, Progress *progress);
bool readOds(PersonList &list, QString &error, Progress *progress);
// The names of a workbook's sheets in its order, without reading their cells; false with the
// reason in error when the file is no readable workbook.
bool readSheetNames(const QByteArray &data, Format format, QStringList &names, QString &error);

// A list of people opened from a CSV, .xlsx or .ods file (one sheet of it), with Quendra's
// verdict on each row, and saved back in the file's own format with two columns more.
class PersonList {
public:
    // The format the file name says: .csv and .txt, .xlsx, .ods; false for any other.
    static bool formatOf(const QString &path, Format &format);
    // "classe.xlsx" -> "classe-codici.xlsx" beside it.
    static QString suggestedOutputPath(const QString &path);

    // Reads the file's sheet number sheet (0 the first, the only one of a CSV); false with the
    // reason in error (in the program's language). progress, when given, counts bytes and may
    // cancel.
    bool open(const QString &path, QString &error, Progress *progress = nullptr, int sheet = 0);
    // The same from bytes already read (tests, and files the caller holds).
    bool openData(const QByteArray &data, Format format, QString &error,
                  Progress *progress = nullptr, int sheet = 0);
    // The names of the file's sheets in the workbook's order, its cells left unread; a CSV has
    // one sheet without a name.
    static bool sheetNamesOf(const QString &path, QStringList &names, QString &error);

    Format format() const { return format_; }
    // The sheets of the file opened, and the one read.
    const QStringList &sheetNames() const { return sheetNames_; }
    int sheet() const { return sheet_; }
    const CellTable &cells() const { return cells_; }
    // The columns the file uses: the new ones go after them (or where the file has them from
    // an earlier save).
    int usedColumns() const { return usedColumns_; }
    // The row of column titles, sought among the first rows (a title and notes may be above
    // it); -1 for a list without one.
    bool hasHeader() const { return headerRow_ >= 0; }
    int headerRow() const { return headerRow_; }
    int firstPersonRow() const { return headerRow_ + 1; }
    QString headerText(int column) const;

    const ColumnMap &columns() const { return columns_; }
    // A column picked by hand (-1 for none); the rows are to be computed again.
    void setColumn(Role role, int column);
    // A column that holds fiscal codes while no column is the code's: the codes would go
    // unchecked, so nothing is computed until the code column is picked (or declined with
    // setColumn(Role::Code, -1)). -1 when there is none.
    int unmappedCodeColumn() const { return unmappedCodes_; }
    // Every row can be computed: the five columns are known, and no code would go unchecked.
    bool ready() const { return columns_.complete() && unmappedCodes_ < 0; }

    // Every row through the rules; stops early, leaving the rest uncomputed, when cancelled.
    // false when cancelled, or when memory ran out: error then says so, and the list is left
    // uncomputed.
    bool computeAll(const municipality::MunicipalityList &list, QDate today,
                    Progress *progress = nullptr, QString *error = nullptr);
    void computeRow(int row, const municipality::MunicipalityList &list, QDate today);
    bool computed() const { return !results_.empty(); }

    // Changes a cell and computes its row again.
    void setCell(int row, int column, const QString &text,
                 const municipality::MunicipalityList &list, QDate today);

    RowVerdict verdict(int row) const;
    Verdict verdictKind(int row) const;
    // Cheap, for a filter that asks every row: the row is different, refused or has a notice.
    bool toCheck(int row) const;
    bool hasNotice(int row) const;
    QString codeText(int row) const; // the "Codice fiscale" column
    QString outcome(int row) const;  // the "Esito" column
    Counts counts() const { return counts_; }

    // Writes the list in its format with "Codice fiscale" and "Esito" after the last used
    // column. Writes a temporary file and renames it, so that a failure leaves no half file;
    // false with the reason in error.
    bool save(const QString &path, QString &error) const;
    QByteArray saveData(QString &error) const;
    // The header and the rows to check, as CSV: a CSV list in its own encoding and separator,
    // a sheet in UTF-8 with ";" (what Excel opens with a double click in Italy).
    bool exportProblems(const QString &path, QString &error) const;
    QByteArray problemsData() const;

private:
    struct Result {
        Verdict verdict = Verdict::Blank;
        std::uint8_t parts = 0;
        char code[16] = {};
        std::uint32_t problems = 0; // index into problems_: a refusal's messages, or the notice
        std::uint32_t cause = 0;    // index into problems_: why a code differs
        std::int32_t sameAs = 0;    // the sheet's number of an earlier row of this person
    };
    // Marks each row of a person an earlier row has already: the same code computed, or codes
    // in the file equal but for omocodia.
    void findDuplicates();
    bool computeRows(const municipality::MunicipalityList &list, QDate today, Progress *progress);
    std::uint32_t textIndex(const QString &text);
    void detectColumns();
    void findCodeColumns();
    void store(int row, const RowVerdict &verdict);
    RowEntries entries(int row) const;
    // The two new cells of a row: the titles on the header, else code and outcome.
    bool newCells(int row, QString &code, QString &outcome) const;

    QByteArray saveCsv(bool onlyToCheck) const;
    bool saveCsv(QIODevice &device, bool onlyToCheck) const; // false when a write failed
    QByteArray encodeCsvRow(const QStringList &fields, bool quoted) const;
    bool saveWhole(const QString &path, QString &error) const;
    // A workbook written to device as it is patched.
    bool saveSheet(QIODevice &device, QString &error) const;
    bool saveXlsx(QIODevice &device, QString &error) const;
    bool saveOds(QIODevice &device, QString &error) const;

    friend bool readCsv(PersonList &, QString &, Progress *);
    friend bool readXlsx(PersonList &, QString &, Progress *);
    friend bool readOds(PersonList &, QString &, Progress *);

    Format format_ = Format::Csv;
    QByteArray original_; // the file as read: saving patches it
    CellTable cells_;
    int usedColumns_ = 0;
    int headerRow_ = -1;
    int unmappedCodes_ = -1;
    bool addedColumns_ = false; // the file has Quendra's two columns, at usedColumns_
    ColumnMap columns_;
    CsvLayout csv_;
    QStringList sheetNames_{QString()};
    int sheet_ = 0;
    QString sheetPath_; // .xlsx: the part of the sheet read
    // .xlsx: where each row element of the sheet is in the part's text, so that a save patches
    // the rows without parsing them again; empty when a save has to (see saveXlsx).
    struct SheetRow {
        qint64 startTagEnd;
        std::uint32_t length; // from the start tag's end to the row's
        std::int32_t index;
    };
    std::vector<SheetRow> sheetRows_;
    int widestRow_ = 0; // the columns of the row reaching furthest, empty cells included
    std::vector<Result> results_;
    std::vector<QString> problems_{QString()};
    QHash<QString, std::uint32_t> problemIndex_;
    Counts counts_;
};

} // namespace lists

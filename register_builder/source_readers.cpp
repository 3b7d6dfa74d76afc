/*
 * Reads the register's source files into records, refusing each one at its first fault with a
 * SourceError that names "file" or "file:line". Every file is read through readBounded, which caps
 * its size; text sources are then split by readLines into numbered, non-blank lines. readArchive
 * finds its columns by their header names, rewrites names the register's way and checks each
 * field. The ';'-separated lists share readSmallList, each giving it its own checks for the fields
 * after the name. readIsoCodes reads the iso-codes JSON and, when a catalogue is given, adds
 * German names looked up in a .mo file decoded by readCatalogue.
 */
#include "register_builder/source_readers.h"

#include "register/register_values.h"
#include "register_builder/register_csv.h"

#include "app/file_path.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace municipality::sources {
namespace {

[[noreturn]] void fail(const QString &where, const QString &what) {
    throw SourceError{where, what};
}

// For example "stati_esteri.csv:12".
QString at(const QString &path, long line) {
    return path + u':' + QString::number(line);
}

// A value as the message shows it: quoted, and cut when it is long.
QString shown(const std::string &value) {
    QString text = QString::fromStdString(value);
    if (text.size() > 40)
        text = text.left(40) + u"..."_qs;
    return u"\u00AB"_qs + text + u"\u00BB"_qs;
}

bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

bool isCode(const std::string &s) {
    return isCadastralCode(QString::fromStdString(s));
}

bool isProvince(const std::string &s) {
    // Exactly two ASCII capitals: "rm", "R" and "RMA" are refused.
    return s.size() == 2 && isUpper(s[0]) && isUpper(s[1]);
}

bool isIsoDate(const std::string &s) {
    return readIsoDate(QString::fromStdString(s)).has_value();
}

// Only the ends are checked: spaces inside a name are allowed.
bool isWellFormedName(const std::string &s) {
    return !s.empty() && s.front() != ' ' && s.back() != ' ';
}

// A source's bytes, read with a bound: a device or a file far larger than any archive is refused
// before it fills the memory.
QByteArray readBounded(const QString &path) {
    const auto unreadable = [&](int error) {
        fail(path, QCoreApplication::translate("message", "impossibile leggere il file (%1)")
                       .arg(QString::fromLocal8Bit(std::strerror(error))));
    };
    const auto tooLarge = [&] {
        fail(path, QCoreApplication::translate("message",
                                               "file di oltre %1 MB: non è un archivio dei comuni")
                       .arg(kMaxSourceBytes / (1024 * 1024)));
    };
    // The size is trusted only for a regular file; for any other kind the bound is enforced while
    // reading, by the loop below.
    const files::Status status = files::status(path);
    if (status.kind == files::Kind::Directory)
        unreadable(EISDIR);
    if (status.kind == files::Kind::File && status.size > kMaxSourceBytes)
        tooLarge();
    // The name's own bytes: a folder whose name is not UTF-8 still holds the sources.
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(files::openForReading(path),
                                                                &std::fclose);
    if (!file)
        unreadable(errno);
    QByteArray bytes;
    // The file is read in 1 MiB chunks.
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const std::size_t n = std::fread(chunk.data(), 1, std::size_t(chunk.size()), file.get());
        // fread returns 0 both at the end of the file and on an error; ferror below tells the two
        // apart.
        if (n == 0)
            break;
        bytes.append(chunk.constData(), qsizetype(n));
        // The bound is checked after each chunk, so at most one chunk beyond it is held before the
        // refusal.
        if (bytes.size() > kMaxSourceBytes)
            tooLarge();
    }
    if (std::ferror(file.get()))
        unreadable(errno);
    return bytes;
}

// The lines of a source, line ends and a leading byte-order mark removed; blank lines are left
// out but keep their numbers.
std::vector<std::pair<long, std::string>> readLines(const QString &path) {
    // Line numbers count every '\n', blank lines included, so messages match what an editor shows.
    const QByteArray bytes = readBounded(path);
    std::vector<std::pair<long, std::string>> lines;
    long number = 0;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // The last line may lack a final newline.
        if (end < 0)
            end = bytes.size();
        std::string line(bytes.constData() + start, std::size_t(end - start));
        start = end + 1;
        ++number;
        // CRLF files give the same lines as LF files.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The byte-order mark is looked for only on the first line.
        if (number == 1 && line.starts_with(kByteOrderMark))
            line.erase(0, kByteOrderMark.size());
        if (!line.empty())
            lines.emplace_back(number, std::move(line));
    }
    // The header must be the file's first line: an empty file, or one that starts with a blank
    // line (the first kept line is then number 2), is refused.
    if (lines.empty() || lines.front().first != 1)
        fail(at(path, 1), QCoreApplication::translate("message", "manca la riga di intestazione"));
    return lines;
}

// What makes a name implausible as the archive writes names, or nothing: letters in lower case,
// a parenthesis (the register's own homonym labels), control characters, a length no name has.
QString nameFault(const std::string &name) {
    const QString text = QString::fromStdString(name);
    // The length is counted in UTF-16 units, as QString counts it.
    if (text.size() > kMaxNameLength)
        return QCoreApplication::translate("message", "nome di oltre %1 caratteri")
            .arg(kMaxNameLength);
    const auto controls = [] {
        return QCoreApplication::translate("message", "nome con caratteri di controllo");
    };
    if (hasControlCharacters(text))
        return controls();
    for (const QChar c : text) {
        if (c.isLower())
            return QCoreApplication::translate("message", "nome con lettere minuscole: %1")
                .arg(shown(name));
        if (c == u'(' || c == u')')
            return QCoreApplication::translate("message", "nome con parentesi: %1")
                .arg(shown(name));
        // Beyond what the register refuses: no archive name holds an invisible format character
        // (a soft hyphen, a zero-width space or joiner).
        if (c.category() == QChar::Other_Format)
            return controls();
    }
    return {};
}

// The archive uses ',' and the small lists use ';'; the reason a line cannot be split comes from
// splitCsvLine itself.
std::vector<std::string> split(const QString &path, long number, const std::string &line,
                               char separator) {
    std::vector<std::string> fields;
    std::string why;
    if (!splitCsvLine(line, separator, fields, why))
        fail(at(path, number), QString::fromStdString(why));
    return fields;
}

// The archive's way of writing a name made the register's: no "COMUNE DI " before it, no dot
// after it, an accented letter as the vowel and an apostrophe.
std::string registerName(const std::string &transliterated) {
    QString name = QString::fromStdString(transliterated);
    // "COMUNE DI " is ten characters; only one trailing dot is dropped.
    if (name.startsWith(u"COMUNE DI "_qs))
        name.remove(0, 10);
    if (name.endsWith(u'.'))
        name.chop(1);
    QString out;
    for (const QChar c : name) {
        if (c.unicode() < 0x80) {
            out += c;
            continue;
        }
        // A character that decomposes into an ASCII letter plus marks becomes that letter in
        // capitals followed by an apostrophe: "CITTÀ" becomes "CITTA'" and "à" becomes "A'".
        // Characters that do not decompose this way, such as 'ß', are kept unchanged.
        const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
        const QChar base = decomposed.front();
        if (decomposed.size() > 1 && base.unicode() < 0x80 && base.isLetter()) {
            out += base.toUpper();
            out += u'\'';
        } else {
            out += c;
        }
    }
    return out.toStdString();
}

} // namespace

// latest is the last date a record may carry; ',' is the archive's separator.
std::vector<ArchiveRecord> readArchive(const QString &path, QDate latest) {
    const auto lines = readLines(path);
    const std::string first = kFirstDate;
    const std::string last = latest.toString(Qt::ISODate).toStdString();
    // A date of the archive's records: after the kingdom began, not beyond a year from now.
    const auto plausible = [&](const std::string &date) { return date >= first && date <= last; };
    const auto implausible = [&](const char *field, const std::string &date) {
        return QCoreApplication::translate("message", "%1 fuori dal periodo %2 - %3: %4")
            .arg(QLatin1String(field), QString::fromStdString(first), QString::fromStdString(last),
                 shown(date));
    };
    const std::vector<std::string> header = split(path, 1, lines.front().second, ',');
    const char *const needed[] = {"DATAISTITUZIONE",    "DATACESSAZIONE",          "CODCATASTALE",
                                  "DENOMTRASLITTERATA", "ALTRADENOMTRASLITTERATA", "SIGLAPROVINCIA",
                                  "DATAULTIMOAGG"};
    // Each needed column maps to its position in the header, so column order does not matter and
    // extra columns are ignored; if a name appears twice, the first one is used.
    std::size_t column[std::size(needed)];
    for (std::size_t i = 0; i < std::size(needed); ++i) {
        const auto it = std::find(header.begin(), header.end(), needed[i]);
        if (it == header.end())
            fail(at(path, 1),
                 QCoreApplication::translate(
                     "message", "non è un archivio dei comuni ANPR: manca la colonna %1")
                     .arg(QLatin1String(needed[i])));
        column[i] = std::size_t(it - header.begin());
    }

    std::vector<ArchiveRecord> records;
    records.reserve(lines.size());
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const auto &[number, line] = lines[k];
        const QString where = at(path, number);
        const std::vector<std::string> f = split(path, number, line, ',');
        // Every row must have exactly as many fields as the header.
        if (f.size() != header.size())
            fail(where, QCoreApplication::translate("message", "%1 campi invece di %2")
                            .arg(QString::number(f.size()), QString::number(header.size())));
        // The fields follow ArchiveRecord's order, and names are rewritten before they are
        // checked, so the checks see the register's spelling.
        ArchiveRecord r{f[column[0]],
                        f[column[1]],
                        f[column[2]],
                        registerName(f[column[3]]),
                        f[column[4]].empty() ? std::string() : registerName(f[column[4]]),
                        f[column[5]],
                        f[column[6]]};
        // These rows are dropped before any other check, so their other fields are never
        // validated.
        if (r.code == "ND")
            continue; // no cadastral code: nobody's birthplace can be written with it
        if (!isCode(r.code))
            fail(where, QCoreApplication::translate("message", "CODCATASTALE non valido: %1")
                            .arg(shown(r.code)));
        if (!isIsoDate(r.from))
            fail(where, QCoreApplication::translate("message", "DATAISTITUZIONE non valida: %1")
                            .arg(shown(r.from)));
        if (!isIsoDate(r.to))
            fail(where, QCoreApplication::translate("message", "DATACESSAZIONE non valida: %1")
                            .arg(shown(r.to)));
        // The two texts are converted, so the check runs with an end given.
        if (!periodFault(QString::fromStdString(r.from), QString::fromStdString(r.to)).isEmpty())
            fail(where,
                 QCoreApplication::translate("message", "DATACESSAZIONE precede DATAISTITUZIONE"));
        if (!isWellFormedName(r.name))
            fail(where, QCoreApplication::translate(
                            "message", "DENOMTRASLITTERATA vuoto o con spazi ai lati"));
        if (!r.otherName.empty() && !isWellFormedName(r.otherName))
            fail(where, QCoreApplication::translate("message",
                                                    "ALTRADENOMTRASLITTERATA con spazi ai lati"));
        if (!plausible(r.from))
            fail(where, implausible("DATAISTITUZIONE", r.from));
        // The open end is exempt from the upper bound, which it would always exceed.
        if (r.to != kOpenEnd && !plausible(r.to))
            fail(where, implausible("DATACESSAZIONE", r.to));
        // A last-update value that is not a date skips this test; it is refused further down,
        // after the names and province are checked.
        if (!r.updated.empty() && isIsoDate(r.updated) && !plausible(r.updated))
            fail(where, implausible("DATAULTIMOAGG", r.updated));
        // An empty other name passes nameFault, which finds nothing to object to in an empty text.
        for (const std::string *name : {&r.name, &r.otherName})
            if (const QString fault = nameFault(*name); !fault.isEmpty())
                fail(where, fault);
        if (!isProvince(r.province))
            fail(where, QCoreApplication::translate("message", "SIGLAPROVINCIA non valida: %1")
                            .arg(shown(r.province)));
        if (!r.updated.empty() && !isIsoDate(r.updated))
            fail(where, QCoreApplication::translate("message", "DATAULTIMOAGG non valida: %1")
                            .arg(shown(r.updated)));
        records.push_back(std::move(r));
    }
    return records;
}

namespace {

// A small list: its header, then rows of as many ';'-separated fields, the first a name; entry
// checks the others and makes the row's entry.
template <class Entry, class MakeEntry>
std::vector<Entry> readSmallList(const QString &path, const std::string &header, MakeEntry entry) {
    // The field count comes from the header itself: "NOME;PROV;COD" gives 3.
    const auto fields = std::size_t(std::count(header.begin(), header.end(), ';') + 1);
    const auto lines = readLines(path);
    // The header must match exactly, including case and field order.
    if (lines.front().second != header)
        fail(at(path, 1), QCoreApplication::translate("message", "intestazione attesa: %1")
                              .arg(QString::fromStdString(header)));
    std::vector<Entry> out;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const auto &[number, line] = lines[k];
        const QString where = at(path, number);
        const auto f = split(path, number, line, ';');
        if (f.size() != fields)
            fail(where, QCoreApplication::translate("message", "servono %1 campi separati da ';'")
                            .arg(fields));
        // Only the ends of the first field are checked here; nameFault is not applied to these
        // lists.
        if (!isWellFormedName(f[0]))
            fail(where, QCoreApplication::translate("message", "NOME vuoto o con spazi ai lati"));
        // entry may throw as well, with the same line position.
        out.push_back(entry(where, f));
    }
    return out;
}

void checkCode(const QString &where, const std::string &code) {
    if (!isCode(code))
        fail(where, QCoreApplication::translate("message", "COD non valido: %1").arg(shown(code)));
}

} // namespace

std::vector<Spelling> readSpellings(const QString &path) {
    return readSmallList<Spelling>(
        path, "NOME;PROV;COD", [](const QString &where, const std::vector<std::string> &f) {
            if (!isProvince(f[1]))
                fail(
                    where,
                    QCoreApplication::translate("message", "PROV non valida: %1").arg(shown(f[1])));
            checkCode(where, f[2]);
            return Spelling{f[0], f[1], f[2]};
        });
}

std::vector<ForeignState> readStates(const QString &path) {
    return readSmallList<ForeignState>(
        path, "NOME;COD;ATTIVO;PRINCIPALE",
        [](const QString &where, const std::vector<std::string> &f) {
            checkCode(where, f[1]);
            // Only the exact texts "0" and "1" are accepted: "", "true" or " 1" are refused.
            if (f[2] != "0" && f[2] != "1")
                fail(where, QCoreApplication::translate("message", "ATTIVO deve essere 0 o 1"));
            if (f[3] != "0" && f[3] != "1")
                fail(where, QCoreApplication::translate("message", "PRINCIPALE deve essere 0 o 1"));
            return ForeignState{f[0], f[1], f[2] == "1", f[3] == "1"};
        });
}

std::vector<EverydayName> readEverydayNames(const QString &path) {
    return readSmallList<EverydayName>(path, "NOME;COD",
                                       [](const QString &where, const std::vector<std::string> &f) {
                                           checkCode(where, f[1]);
                                           return EverydayName{f[0], f[1]};
                                       });
}

std::vector<StateIso> readStatesIso(const QString &path) {
    // The first column is the code here: the list's own check of NOME holds for it too.
    return readSmallList<StateIso>(
        path, "COD;ISO3;NOME_EN", [](const QString &where, const std::vector<std::string> &f) {
            checkCode(where, f[0]);
            // Exactly three ASCII capitals.
            if (f[1].size() != 3 || !std::all_of(f[1].begin(), f[1].end(), isUpper))
                fail(
                    where,
                    QCoreApplication::translate("message", "ISO3 non valido: %1").arg(shown(f[1])));
            return StateIso{f[0], f[1], f[2]};
        });
}

namespace {

// The translations of a GNU message catalogue (.mo): original text to translated text. Every
// offset and length is checked against the file: a cut or hostile file is refused, never read
// past its end.
QHash<QByteArray, QString> readCatalogue(const QString &path) {
    // The file's own path is used in every message, since a catalogue has no lines.
    const QByteArray bytes = readBounded(path);
    const auto bad = [&] {
        fail(path, QCoreApplication::translate("message", "non è un catalogo di messaggi .mo"));
    };
    const auto size = quint64(bytes.size());
    // The header needs five 32-bit words (magic, revision, count and two table offsets), so
    // anything under 20 bytes is refused.
    if (size < 20)
        bad();
    // Reads a 32-bit word at an offset in the given byte order, refusing any word that would end
    // past the file.
    const auto word = [&](quint64 at, bool big) -> quint32 {
        if (at + 4 > size)
            bad();
        const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData() + at);
        return big ? quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3]
                   : quint32(b[3]) << 24 | quint32(b[2]) << 16 | quint32(b[1]) << 8 | b[0];
    };
    bool big = false;
    // The catalogue's magic number, read in both byte orders, decides the order used for every
    // later word.
    if (word(0, false) == 0x950412deu)
        big = false;
    else if (word(0, true) == 0x950412deu)
        big = true;
    else
        bad();
    const quint32 count = word(8, big);
    const quint64 originals = word(12, big);
    const quint64 translations = word(16, big);
    // Each table entry takes 8 bytes (a length and an offset), so a count that cannot fit in the
    // file is refused before the loop starts.
    if (quint64(count) * 8 > size)
        bad();
    const auto text = [&](quint64 table, quint32 i) {
        const quint64 length = word(table + quint64(i) * 8, big);
        const quint64 at = word(table + quint64(i) * 8 + 4, big);
        // at is compared with size first, so that size - at cannot wrap around: with size 100, at
        // 90 and length 20, the check 20 > 10 refuses the entry.
        if (at > size || length > size - at)
            bad();
        return QByteArray(bytes.constData() + at, qsizetype(length));
    };
    QHash<QByteArray, QString> out;
    for (quint32 i = 0; i < count; ++i) {
        const QByteArray original = text(originals, i);
        const QByteArray translated = text(translations, i);
        // Plural forms and texts with a context are no names of states.
        if (original.isEmpty() || original.contains('\0') || original.contains('\x04'))
            continue;
        // An original that appears twice keeps its last translation.
        out.insert(original, QString::fromUtf8(translated));
    }
    return out;
}

} // namespace

IsoNames readIsoCodes(const QString &json, const QString &germanMo) {
    const QByteArray bytes = readBounded(json);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A missing "3166-1" key, or a document that is not an object, gives an empty array, which is
    // refused together with a parse error.
    const QJsonArray entries = document.object().value(u"3166-1"_qs).toArray();
    if (error.error != QJsonParseError::NoError || entries.isEmpty())
        fail(json,
             QCoreApplication::translate("message", "non è l'elenco ISO 3166-1 di iso-codes"));
    const QHash<QByteArray, QString> german =
        germanMo.isEmpty() ? QHash<QByteArray, QString>() : readCatalogue(germanMo);
    IsoNames names;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QString iso3 = entry.value(u"alpha_3"_qs).toString();
        if (iso3.isEmpty())
            continue;
        // The entry is created on first use, so repeated alpha-3 codes add to the same list.
        std::vector<IsoName> &own = names[iso3];
        for (const QString &field : {u"name"_qs, u"official_name"_qs, u"common_name"_qs}) {
            const QString english = entry.value(field).toString();
            if (english.isEmpty())
                continue;
            own.push_back({english, u"en"_qs});
            // The German name is looked up by the English text's UTF-8 bytes and placed right
            // after it; English names with no translation stay alone.
            if (const auto it = german.constFind(english.toUtf8()); it != german.constEnd())
                own.push_back({*it, u"de"_qs});
        }
    }
    return names;
}

} // namespace municipality::sources

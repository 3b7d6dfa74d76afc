#include "register/municipality_list.h"

#include "engine/transliteration.h"

#include "register/municipality_store.h"
#include "register/sqlite_statement.h"

#include <algorithm>

namespace municipality {
namespace {

// "CASTRO (LE)" gives "CASTRO"; a name without a parenthesised tail gives an empty text.
QString bareName(const QString &key) {
    if (!key.endsWith(u')'))
        return {};
    const qsizetype open = key.lastIndexOf(u" ("_qs);
    if (open <= 0 || open + 3 >= key.size())
        return {};
    return key.left(open);
}

} // namespace

QString nameKey(QStringView name) {
    const QString folded = engine::foldPlaceName(name);
    QString key;
    key.reserve(folded.size());
    bool blankPending = false;
    for (const QChar c : folded) {
        if (c.isSpace()) {
            blankPending = !key.isEmpty();
            continue;
        }
        if (blankPending) {
            key += u' ';
            blankPending = false;
        }
        key += c;
    }
    return key;
}

MunicipalityList::MunicipalityList(std::vector<Municipality> rows) : rows_(std::move(rows)) {
    std::unordered_map<std::string, std::vector<int>> exact;
    std::unordered_map<std::string, std::vector<int>> bare;
    byCode_.reserve(static_cast<qsizetype>(rows_.size()));
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const Municipality &row = rows_[static_cast<std::size_t>(i)];
        const QString key = nameKey(row.name);
        if (!key.isEmpty()) {
            exact[key.toStdString()].push_back(i);
            if (const QString bareKey = bareName(key); !bareKey.isEmpty())
                bare[bareKey.toStdString()].push_back(i);
        }
        if (row.code.isEmpty())
            continue;
        const auto it = byCode_.find(row.code);
        if (it == byCode_.end())
            byCode_.insert(row.code, i);
        else if (row.active && !rows_[static_cast<std::size_t>(*it)].active)
            *it = i;
    }

    // One place however many rows name it, as long as they agree on the code; of those rows
    // the active one. Rows that disagree make the name ambiguous.
    const auto resolve = [this](const std::vector<int> &indexes) {
        NameMatch match;
        const Municipality *chosen = nullptr;
        bool sameCode = true;
        for (const int i : indexes) {
            const Municipality &row = rows_[static_cast<std::size_t>(i)];
            match.candidates.push_back(&row);
            if (!chosen)
                chosen = &row;
            else if (row.code != chosen->code)
                sameCode = false;
            else if (row.active && !chosen->active)
                chosen = &row;
        }
        if (sameCode) {
            match.kind = NameMatch::Kind::Found;
            match.municipality = chosen;
            match.candidates.clear();
            if (chosen->code.size() <= qsizetype(match.codeChars.size())) {
                std::copy(chosen->code.utf16(), chosen->code.utf16() + chosen->code.size(),
                          match.codeChars.begin());
                match.codeSize = chosen->code.size();
            }
        } else {
            match.kind = NameMatch::Kind::Ambiguous;
        }
        return match;
    };
    byName_.reserve(exact.size() + bare.size());
    for (const auto &[key, indexes] : exact)
        byName_.emplace(key, resolve(indexes));
    // A whole name wins over the same text as the bare name of homonyms.
    for (const auto &[key, indexes] : bare)
        byName_.try_emplace(key, resolve(indexes));
}

MunicipalityList MunicipalityList::load(const QString &path) {
    RegisterDatabase database(path);
    {
        // The same checks of table, fields and index as the window makes, so that a register
        // is good or broken alike for both programs.
        RegisterRecordset table(database, kTable);
        table.setIndex(kNameIndex);
    }
    sqlite3 *db = database.handle();

    // COMU_ATTIVO is optional: a register with only the three fields the window reads serves.
    const bool withActive = Statement::compiles(db, "SELECT COMU_ATTIVO FROM Comuni");
    Statement query(db,
                    withActive ? "SELECT COMU_DESCR, COMU_PROV, COMU_COD, COMU_ATTIVO FROM Comuni"
                               : "SELECT COMU_DESCR, COMU_PROV, COMU_COD FROM Comuni",
                    path);

    std::vector<Municipality> rows;
    rows.reserve(16384);
    while (query.step()) {
        Municipality row{query.text(0).trimmed(), query.text(1).trimmed(),
                         query.text(2).trimmed().toUpper(), true};
        if (withActive && !query.isNull(3))
            row.active = query.integer(3) != 0;
        rows.push_back(std::move(row));
    }
    return MunicipalityList(std::move(rows));
}

const NameMatch &MunicipalityList::findKey(std::string_view key) const {
    static const NameMatch notFound;
    const auto it = byName_.find(key);
    return it == byName_.end() ? notFound : it->second;
}

const NameMatch &MunicipalityList::findName(QStringView typed) const {
    return findKey(nameKey(typed).toStdString());
}

const NameMatch &MunicipalityList::findNameUtf8(std::string_view typed) const {
    // nameKey's work on plain ASCII (upper case, "`" as "'", blanks), without leaving the bytes.
    char key[128];
    std::size_t size = 0;
    bool blankPending = false;
    for (const char c : typed) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || size + 2 > sizeof key)
            return findName(QString::fromUtf8(typed.data(), qsizetype(typed.size())));
        if (byte == ' ' || (byte >= '\t' && byte <= '\r')) {
            blankPending = size > 0;
            continue;
        }
        if (blankPending) {
            key[size++] = ' ';
            blankPending = false;
        }
        if (byte >= 'a' && byte <= 'z')
            key[size++] = char(byte - 'a' + 'A');
        else if (byte == '`')
            key[size++] = '\'';
        else
            key[size++] = c;
    }
    return findKey(std::string_view(key, size));
}

const Municipality *MunicipalityList::findCode(QStringView code) const {
    const auto it = byCode_.constFind(code.toString());
    return it == byCode_.constEnd() ? nullptr : &rows_[static_cast<std::size_t>(*it)];
}

} // namespace municipality

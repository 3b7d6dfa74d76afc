#include "register/municipality_list.h"

#include "register/municipality_store.h"

#include <sqlite3.h>

#include <memory>

namespace municipality {
namespace {

// The bare vowel of an Italian accented capital (grave or acute), or a null character.
QChar accentedVowel(QChar upper) {
    switch (upper.unicode()) {
    case u'À':
    case u'Á':
        return u'A';
    case u'È':
    case u'É':
        return u'E';
    case u'Ì':
    case u'Í':
        return u'I';
    case u'Ò':
    case u'Ó':
        return u'O';
    case u'Ù':
    case u'Ú':
        return u'U';
    default:
        return {};
    }
}

bool hasCombiningMark(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x0300 && c.unicode() <= 0x036F)
            return true;
    }
    return false;
}

// "CASTRO (LE)" gives "CASTRO"; a name without a parenthesised tail gives an empty text.
QString bareName(const QString &key) {
    if (!key.endsWith(u')'))
        return {};
    const qsizetype open = key.lastIndexOf(u" ("_qs);
    if (open <= 0 || open + 3 >= key.size())
        return {};
    return key.left(open);
}

class Query {
public:
    Query(sqlite3 *db, const char *sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    bool prepared() const { return rc_ == SQLITE_OK; }
    int result() const { return rc_; }
    sqlite3_stmt *get() const { return stmt_; }

private:
    sqlite3_stmt *stmt_ = nullptr;
    int rc_;
};

QString columnText(sqlite3_stmt *stmt, int column) {
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt, column));
}

[[noreturn]] void readFailed(const QString &path, int rc, sqlite3 *db) {
    if ((rc & 0xff) == SQLITE_CORRUPT)
        throw StoreError{error::Corrupt, u"Il file '"_qs + path + u"' è danneggiato."_qs};
    throw StoreError{error::ReadFailed, u"Errore di lettura del file '"_qs + path + u"' ("_qs +
                                            QString::fromUtf8(sqlite3_errmsg(db)) + u")."_qs};
}

} // namespace

QString nameKey(QStringView name) {
    QString composed;
    if (hasCombiningMark(name)) {
        // "i" followed by a combining grave accent is the same name as "ì".
        composed = name.toString().normalized(QString::NormalizationForm_C);
        name = composed;
    }
    QString key;
    key.reserve(name.size() + 2);
    bool blankPending = false;
    for (const QChar c : name) {
        if (c.isSpace()) {
            blankPending = !key.isEmpty();
            continue;
        }
        if (blankPending) {
            key += u' ';
            blankPending = false;
        }
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= u'a' && u <= u'z')
                key += QChar(char16_t(u - u'a' + u'A'));
            else if (u == u'`')
                key += u'\'';
            else
                key += c;
            continue;
        }
        // Apostrophes as word processors and keyboards write them.
        if (u == 0x2019 || u == 0x2018 || u == 0x00B4) {
            key += u'\'';
            continue;
        }
        const QChar upper = c.toUpper();
        if (const QChar vowel = accentedVowel(upper); !vowel.isNull()) {
            key += vowel;
            key += u'\'';
        } else {
            key += upper;
        }
    }
    return key;
}

MunicipalityList::MunicipalityList(std::vector<Municipality> rows) : rows_(std::move(rows)) {
    byName_.reserve(static_cast<qsizetype>(rows_.size()));
    byCode_.reserve(static_cast<qsizetype>(rows_.size()));
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const Municipality &row = rows_[static_cast<std::size_t>(i)];
        const QString key = nameKey(row.name);
        if (!key.isEmpty()) {
            byName_[key].push_back(i);
            if (const QString bare = bareName(key); !bare.isEmpty())
                byBareName_[bare].push_back(i);
        }
        if (row.code.isEmpty())
            continue;
        const auto it = byCode_.find(row.code);
        if (it == byCode_.end())
            byCode_.insert(row.code, i);
        else if (row.active && !rows_[static_cast<std::size_t>(*it)].active)
            *it = i;
    }
}

MunicipalityList MunicipalityList::load(const QString &path) {
    RegisterDatabase database(path);
    {
        // The same checks of table, fields and index as the window makes, so that a register
        // is good or broken alike for both programs.
        RegisterRecordset table(database, u"Comuni"_qs);
        table.setIndex(u"COMU_DESCR"_qs);
    }
    sqlite3 *db = database.handle();

    // COMU_ATTIVO is optional: a register with only the three fields the window reads serves.
    bool withActive = true;
    auto query = std::make_unique<Query>(
        db, "SELECT COMU_DESCR, COMU_PROV, COMU_COD, COMU_ATTIVO FROM Comuni");
    if (!query->prepared()) {
        withActive = false;
        query = std::make_unique<Query>(db, "SELECT COMU_DESCR, COMU_PROV, COMU_COD FROM Comuni");
        if (!query->prepared())
            readFailed(path, query->result(), db);
    }

    std::vector<Municipality> rows;
    rows.reserve(16384);
    for (;;) {
        const int rc = sqlite3_step(query->get());
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            readFailed(path, rc, db);
        sqlite3_stmt *stmt = query->get();
        Municipality row{columnText(stmt, 0).trimmed(), columnText(stmt, 1).trimmed(),
                         columnText(stmt, 2).trimmed().toUpper(), true};
        if (withActive && sqlite3_column_type(stmt, 3) != SQLITE_NULL)
            row.active = sqlite3_column_int(stmt, 3) != 0;
        rows.push_back(std::move(row));
    }
    return MunicipalityList(std::move(rows));
}

NameMatch MunicipalityList::findName(QStringView typed) const {
    NameMatch match;
    const QString key = nameKey(typed);
    if (key.isEmpty())
        return match;

    const auto pick = [&](const std::vector<int> &indexes) {
        // One place however many rows name it, as long as they agree on the code; of those
        // rows the active one.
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
        } else {
            match.kind = NameMatch::Kind::Ambiguous;
        }
    };

    if (const auto it = byName_.constFind(key); it != byName_.constEnd())
        pick(*it);
    else if (const auto bare = byBareName_.constFind(key); bare != byBareName_.constEnd())
        pick(*bare);
    return match;
}

const Municipality *MunicipalityList::findCode(QStringView code) const {
    const auto it = byCode_.constFind(code.toString());
    return it == byCode_.constEnd() ? nullptr : &rows_[static_cast<std::size_t>(*it)];
}

} // namespace municipality

// Builds the register database from its CSV source at build time.
//   quendra-register-builder comuni.csv Comuni.mdb
// A malformed row stops the build with its line number and what is wrong.

#include "register/register_csv.h"

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

namespace {

int fail(const std::string &where, const std::string &what) {
    std::cerr << where << ": errore: " << what << '\n';
    return 1;
}

bool exec(sqlite3 *db, const char *sql) {
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::cerr << "sqlite: " << (message ? message : "?") << '\n';
    sqlite3_free(message);
    return false;
}

std::string upperAscii(std::string s) {
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::cerr << "uso: quendra-register-builder FILE.csv FILE.mdb\n";
        return 2;
    }
    const std::string csvPath = argv[1];
    const std::string dbPath = argv[2];
    const std::string tmpPath = dbPath + ".tmp";

    std::ifstream csv(csvPath, std::ios::binary);
    if (!csv)
        return fail(csvPath, "impossibile leggere il file");

    std::remove(tmpPath.c_str());
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(tmpPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return fail(tmpPath, "impossibile creare il database");
    }
    auto abandon = [&](int status) {
        sqlite3_close(db);
        std::remove(tmpPath.c_str());
        return status;
    };

    if (!exec(db, "PRAGMA journal_mode = OFF; BEGIN;"
                  "CREATE TABLE Comuni ("
                  " COMU_DESCR TEXT NOT NULL COLLATE NOCASE,"
                  " COMU_PROV TEXT NOT NULL,"
                  " COMU_COD TEXT NOT NULL,"
                  " COMU_ATTIVO TEXT NOT NULL);"))
        return abandon(1);

    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Comuni VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr);

    std::string line;
    std::set<std::string> names; // the index ignores case, so must uniqueness
    long lineNo = 0;
    long rows = 0;
    while (std::getline(csv, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string where = csvPath + ":" + std::to_string(lineNo);
        if (lineNo == 1) {
            if (line.rfind("\xEF\xBB\xBF", 0) == 0)
                line.erase(0, 3);
            if (line != municipality::kCsvHeader) {
                sqlite3_finalize(insert);
                return abandon(
                    fail(where, "intestazione attesa: " + std::string(municipality::kCsvHeader)));
            }
            continue;
        }
        std::string why;
        const auto row = municipality::parseCsvRow(line, why);
        if (!row) {
            sqlite3_finalize(insert);
            return abandon(fail(where, why));
        }
        if (!names.insert(upperAscii(row->descr)).second) {
            sqlite3_finalize(insert);
            return abandon(fail(where, "nome ripetuto: " + row->descr));
        }
        const std::string attivo = std::to_string(row->attivo);
        sqlite3_bind_text(insert, 1, row->descr.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, row->prov.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, row->cod.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, attivo.c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            sqlite3_finalize(insert);
            return abandon(fail(where, sqlite3_errmsg(db)));
        }
        sqlite3_reset(insert);
        ++rows;
    }
    sqlite3_finalize(insert);
    if (rows == 0)
        return abandon(fail(csvPath, "nessun comune nel file"));

    if (!exec(db, "CREATE INDEX COMU_DESCR ON Comuni (COMU_DESCR COLLATE NOCASE ASC);"
                  "COMMIT; VACUUM;"))
        return abandon(1);
    sqlite3_close(db);
    if (std::rename(tmpPath.c_str(), dbPath.c_str()) != 0)
        return fail(dbPath, "impossibile scrivere il database");
    std::cout << dbPath << ": " << rows << " comuni\n";
    return 0;
}

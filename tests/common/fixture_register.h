#pragma once

// The small register most tests run on, made of a few archive records by the builder's own
// rules (homonym labels, validity, names through time) and written by its own writer, so that
// a test never reads a register shaped unlike the one the program ships.

#include "register/municipality_list.h"
#include "register_builder/register_writer.h"

#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace testing {

struct FixtureSources {
    std::vector<municipality::sources::ArchiveRecord> archive;
    std::vector<municipality::sources::ForeignState> states;
    std::vector<municipality::sources::Spelling> spellings;
};

// One period of a municipality's name; `to` open while it is still valid.
municipality::sources::ArchiveRecord place(std::string name, std::string province, std::string code,
                                           std::string from = "1861-03-17",
                                           std::string to = "9999-12-31",
                                           std::string otherName = {});

// The shared records: homonyms in several provinces (CASTRO), names with a final accent
// (FORLI', CANTU', SAN DONA' DI PIAVE), renamed municipalities keeping their code (ABANO
// BAGNI, CASTRO DEI VOLSCI, FORLI' DEL SANNIO), one that ceased (BAZZANO) and its successor
// (VALSAMOGGIA), one with a gap (ORATINO), a second-language name (BOZEN), foreign states (one
// with a name over 40 characters).
FixtureSources fixtureSources();

// Writes the register of these sources at path, replacing what is there; fails the process
// when it cannot, since no test can go on without its register.
void writeFixtureRegister(const QString &path, const FixtureSources &sources = fixtureSources());

// The register of these sources read into memory, as quendra-cf reads it.
municipality::MunicipalityList fixtureList(const FixtureSources &sources = fixtureSources());

// A register in a folder of its own, removed with the object.
class FixtureRegister {
public:
    explicit FixtureRegister(const FixtureSources &sources = fixtureSources());
    const QString &path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
};

} // namespace testing

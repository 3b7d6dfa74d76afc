/*
 * Builds the small register the tests share and writes it to disk with the register builder's own
 * writer. fixtureSources lists the records and place fills each archive record.
 * writeFixtureRegister turns the sources into content and writes it, ending the process on any
 * SourceError. FixtureRegister puts that file in a temporary folder of its own, and fixtureList
 * loads a MunicipalityList from one such register.
 */
#include "fixture_register.h"

#include <QFile>

namespace testing {

using namespace municipality::sources;

// The parameters come as name, province, code, but the record is filled positionally as from, to,
// code, name, other name, province, then an empty last member; all of them are strings, so a wrong
// order here would still compile.
ArchiveRecord place(std::string name, std::string province, std::string code, std::string from,
                    std::string to, std::string otherName) {
    return ArchiveRecord{std::move(from),
                         std::move(to),
                         std::move(code),
                         std::move(name),
                         std::move(otherName),
                         std::move(province),
                         {}};
}

// The three groups fill FixtureSources in member order: archive records, then foreign states, then
// no spellings.
FixtureSources fixtureSources() {
    return {
        {
            place("ABANO BAGNI", "PD", "A001", "1861-03-17", "1924-08-31"),
            place("ABANO TERME", "PD", "A001", "1924-09-01"),
            place("BAZZANO", "BO", "A726", "1861-03-17", "2013-12-31"),
            place("BOLZANO", "BZ", "A952", "1861-03-17", "9999-12-31", "BOZEN"),
            place("CANTU'", "CO", "B639"),
            place("CASTRO", "BG", "C337"),
            place("CASTRO", "LE", "M261", "1975-05-04"),
            place("CASTRO", "RM", "C338", "1861-03-17", "1927-01-01"),
            place("CASTRO DEI VOLSCI", "FR", "C338", "1927-01-02"),
            place("FORLI'", "FC", "D704"),
            place("FORLI'", "CB", "D703", "1861-03-17", "1863-12-31"),
            place("FORLI' DEL SANNIO", "CB", "D703", "1864-01-01", "1970-03-02"),
            place("FORLI' DEL SANNIO", "IS", "D703", "1970-03-03"),
            place("MILANO", "MI", "F205"),
            place("ORATINO", "CB", "G086", "1861-03-17", "1928-05-12"),
            place("ORATINO", "CB", "G086", "1947-05-22"),
            place("RAPALLO", "GE", "H183"),
            place("ROMA", "RM", "H501"),
            place("SAN DONA' DI PIAVE", "VE", "H823"),
            place("VALSAMOGGIA", "BO", "M320", "2014-01-01"),
            place("ZUNGRI", "VV", "M204"),
        },
        {
            {"ROMANIA", "Z129", true, true},
            {"NUOVE EBRIDI (ISOLE CONDOMINIO FRANCO-INGLESE)", "Z717", false, true},
        },
        {},
    };
}

void writeFixtureRegister(const QString &path, const FixtureSources &sources) {
    QFile::remove(path);
    try {
        writeDatabase(makeContent(sources.archive, {}, sources.spellings, sources.states), path);
    } catch (const SourceError &e) {
        // qFatal ends the process, so no test runs on after its register could not be written.
        qFatal("fixture register %s: %s", qPrintable(e.where), qPrintable(e.what));
    }
}

municipality::MunicipalityList fixtureList(const FixtureSources &sources) {
    // The temporary folder and its file are removed when file is destroyed at the return, so load
    // must have read everything it needs by then.
    const FixtureRegister file(sources);
    return municipality::MunicipalityList::load(file.path());
}

// path_ is built from dir_, which works only because dir_ is declared before path_ in the class
// and so is constructed first.
FixtureRegister::FixtureRegister(const FixtureSources &sources)
    : path_(dir_.filePath(QStringLiteral("Comuni.mdb"))) {
    if (!dir_.isValid())
        qFatal("fixture register: no temporary folder");
    writeFixtureRegister(path_, sources);
}

} // namespace testing

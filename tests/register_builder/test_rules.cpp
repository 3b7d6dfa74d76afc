/*
 * Checks the register builder's rule functions one at a time, each on a few hand-written records.
 * Archive records are written as space-separated text lines and turned into ArchiveRecord values
 * by record(). Each result is turned back into strings by the shown() overloads, so every
 * data-driven case compares two string lists. The mergeSupplement, periods and namePairs cases
 * feed records straight into the matching function. labelHomonyms is fed the outputs of namePairs
 * and periods on the same records. otherNames starts from a six-row register and checks which
 * alternative names addOtherNames keeps.
 */
#include "test_rules.h"

#include "register_builder/register_rules.h"

#include <QStringList>
#include <QTest>

using namespace municipality::sources;

namespace {

using Records = std::vector<ArchiveRecord>;

// "CODE NAME PROV FROM TO [UPDATED]", a name's spaces written as '_'; "-" for an open end.
ArchiveRecord record(const QString &line) {
    // Fields are split on single spaces, so a name writes its spaces as '_'. f.value returns an
    // empty string past the end, so a line without a sixth field gets an empty update date.
    const QStringList f = line.split(u' ');
    // value() returns a copy, so replace() rewrites the copy and leaves f as it was. The '_' rule
    // is applied to every field, not only the name.
    const auto field = [&](qsizetype i) { return f.value(i).replace(u'_', u' ').toStdString(); };
    // The aggregate takes start and end first, then code, name, a member left empty, province and
    // update date, so the indices are reordered here. A "-" end becomes kOpenEnd; the expected
    // merged rows below write such an end as 9999-12-31.
    return ArchiveRecord{field(3), f.value(4) == u"-" ? std::string(kOpenEnd) : field(4),
                         field(0), field(1),
                         {},       field(2),
                         field(5)};
}

Records records(const QStringList &lines) {
    Records out;
    for (const QString &line : lines)
        out.push_back(record(line));
    return out;
}

// Leaves out the update date, so a merge case shows which version of a record survived only
// through its end date.
QString shown(const ArchiveRecord &r) {
    return QString::fromStdString(r.code + ' ' + r.name + ' ' + r.province + ' ' + r.from + ' ' +
                                  r.to);
}

QString shown(const Interval &v) {
    // An empty end is how an open period comes back from periods(): an archive "-" is expected to
    // leave as an empty string, printed "-" again.
    return QString::fromStdString(v.code + ' ' + v.from + ' ' + (v.to.empty() ? "-" : v.to));
}

// Flags are appended only when set, so "BAZZANO|BO|A726" is a ceased name in the main language.
QString shown(const Row &r) {
    return QString::fromStdString(r.name + '|' + r.province + '|' + r.code) +
           (r.active ? u"|current"_qs : u""_qs) + (r.secondLanguage ? u"|second"_qs : u""_qs);
}

// Picks the shown() overload for the element type, so it works for any T with an overload declared
// before this point.
template <class T> QStringList shownAll(const std::vector<T> &items) {
    QStringList out;
    for (const T &item : items)
        out << shown(item);
    return out;
}

} // namespace

void TestRegisterRules::mergeSupplement_data() {
    QTest::addColumn<QStringList>("archive");
    QTest::addColumn<QStringList>("supplement");
    QTest::addColumn<QStringList>("merged");

    // Open at the end and last updated 2023-05-16; three cases share it.
    const QString sovizzo = u"I879 SOVIZZO VI 1866-11-19 - 2023-05-16"_qs;
    // The supplement's record has the same code and start and was updated on 2024-01-22, later
    // than the archive's 2023-05-16, so its end of 2024-01-21 replaces the open end.
    QTest::newRow("a record closed by the supplement")
        << QStringList{sovizzo}
        << QStringList{u"I879 SOVIZZO VI 1866-11-19 2024-01-21 2024-01-22"_qs}
        << QStringList{u"I879 SOVIZZO VI 1866-11-19 2024-01-21"_qs};
    // Here the archive's record was updated on 2025-02-01, after the supplement's 2024-01-22. The
    // archive's end of 2024-01-21 therefore stands and the supplement's 2024-01-20 is dropped.
    QTest::newRow("a newer archive keeps its own record")
        << QStringList{u"I879 SOVIZZO VI 1866-11-19 2024-01-21 2025-02-01"_qs}
        << QStringList{u"I879 SOVIZZO VI 1866-11-19 2024-01-20 2024-01-22"_qs}
        << QStringList{u"I879 SOVIZZO VI 1866-11-19 2024-01-21"_qs};
    // A code the archive lacks is added. Both periods come out open, written 9999-12-31.
    QTest::newRow("a new municipality added after the archive")
        << QStringList{sovizzo} << QStringList{u"M436 SOVIZZO VI 2024-01-22 - 2024-01-22"_qs}
        << QStringList{u"I879 SOVIZZO VI 1866-11-19 9999-12-31"_qs,
                       u"M436 SOVIZZO VI 2024-01-22 9999-12-31"_qs};
    // Records are matched on code and start together: I879 from 1900-01-01 matches nothing and is
    // kept beside the 1866 record.
    QTest::newRow("same code, another start: a period of its own")
        << QStringList{sovizzo} << QStringList{u"I879 SOVIZZO VI 1900-01-01 - 2024-01-22"_qs}
        << QStringList{u"I879 SOVIZZO VI 1866-11-19 9999-12-31"_qs,
                       u"I879 SOVIZZO VI 1900-01-01 9999-12-31"_qs};
}

void TestRegisterRules::mergeSupplement() {
    QFETCH(QStringList, archive);
    QFETCH(QStringList, supplement);
    QFETCH(QStringList, merged);
    QCOMPARE(
        shownAll(municipality::sources::mergeSupplement(records(archive), records(supplement))),
        merged);
}

void TestRegisterRules::periods_data() {
    QTest::addColumn<QStringList>("archive");
    QTest::addColumn<QStringList>("intervals");

    // 1924-08-31 followed by 1924-09-01 leaves no day uncovered, so the rename does not split the
    // code's period. The last record's open end carries through as "-".
    QTest::newRow("renamed the next day: one period")
        << QStringList{u"A001 ABANO_BAGNI PD 1861-03-17 1924-08-31"_qs,
                       u"A001 ABANO_TERME PD 1924-09-01 -"_qs}
        << QStringList{u"A001 1861-03-17 -"_qs};
    // 1928-05-13 is covered by neither record, so the code gets two periods.
    QTest::newRow("a day between: two periods")
        << QStringList{u"G086 ORATINO CB 1861-03-17 1928-05-12"_qs,
                       u"G086 ORATINO CB 1928-05-14 -"_qs}
        << QStringList{u"G086 1861-03-17 1928-05-12"_qs, u"G086 1928-05-14 -"_qs};
    // 1928 was a leap year, so the day after 1928-02-29 is 1928-03-01 and the two records join.
    // Adjacency has to be counted in calendar days, not by comparing text.
    QTest::newRow("across the end of a leap February")
        << QStringList{u"A001 A PD 1861-03-17 1928-02-29"_qs, u"A001 B PD 1928-03-01 1930-01-01"_qs}
        << QStringList{u"A001 1861-03-17 1930-01-01"_qs};
    // The 1861 record comes first once the records are ordered, and it already covers 1900–1920.
    // The period therefore ends in 1950, not 1920.
    QTest::newRow("overlapping and unordered, the later end kept")
        << QStringList{u"C338 B FR 1900-01-01 1920-01-01"_qs, u"C338 A RM 1861-03-17 1950-01-01"_qs}
        << QStringList{u"C338 1861-03-17 1950-01-01"_qs};
    // The output is ordered by code, not by input order: I879 comes before M436.
    QTest::newRow("each code its own, by code")
        << QStringList{u"M436 SOVIZZO VI 2024-01-22 -"_qs,
                       u"I879 SOVIZZO VI 1866-11-19 2024-01-21"_qs}
        << QStringList{u"I879 1866-11-19 2024-01-21"_qs, u"M436 2024-01-22 -"_qs};
}

void TestRegisterRules::periods() {
    QFETCH(QStringList, archive);
    QFETCH(QStringList, intervals);
    QCOMPARE(shownAll(municipality::sources::periods(records(archive))), intervals);
}

void TestRegisterRules::namePairs_data() {
    QTest::addColumn<QStringList>("archive");
    QTest::addColumn<QString>("otherName"); // of the archive's last record
    QTest::addColumn<QStringList>("rows");

    // Two records with one code and name give one row. Its province IS and its current state come
    // from the open 1970 record, not from the earlier CB one.
    QTest::newRow("one pair a name and code, with its latest province and state")
        << QStringList{u"D703 FORLI'_DEL_SANNIO IS 1970-03-03 -"_qs,
                       u"D703 FORLI'_DEL_SANNIO CB 1864-01-01 1970-03-02"_qs}
        << QString() << QStringList{u"FORLI' DEL SANNIO|IS|D703|current"_qs};
    // Every record has ended, so the row has no current flag.
    QTest::newRow("a ceased municipality is not current")
        << QStringList{u"A726 BAZZANO BO 1861-03-17 2013-12-31"_qs} << QString()
        << QStringList{u"BAZZANO|BO|A726"_qs};
    // BOZEN, set below as the last record's other name, gets its own row. It has the same province
    // and code, is flagged second and shares the record's current state.
    QTest::newRow("a second-language name")
        << QStringList{u"A952 BOLZANO BZ 1861-03-17 -"_qs} << u"BOZEN"_qs
        << QStringList{u"BOLZANO|BZ|A952|current"_qs, u"BOZEN|BZ|A952|current|second"_qs};
    // DUINO is already a main-language name of X001, from the ceased 1861 record. No
    // second-language row is added, and DUINO keeps its non-current state while DEVIN is current
    // from its open record.
    QTest::newRow("a second-language name that is an Italian name of the code")
        << QStringList{u"X001 DUINO BZ 1861-03-17 1920-01-01"_qs, u"X001 DEVIN BZ 1920-01-02 -"_qs}
        << u"DUINO"_qs << QStringList{u"DUINO|BZ|X001"_qs, u"DEVIN|BZ|X001|current"_qs};
}

void TestRegisterRules::namePairs() {
    QFETCH(QStringList, archive);
    QFETCH(QString, otherName);
    QFETCH(QStringList, rows);
    Records sources = records(archive);
    // back() needs a non-empty archive, which every case has. An empty QString becomes an empty
    // name, so the first two cases have no other name.
    sources.back().otherName = otherName.toStdString();
    // BOLZANO|BZ|A952 repeats the archive pair of the third case.
    const std::vector<Spelling> spellings = {{"POPOLI TERME", "PE", "G878"},
                                             {"BOLZANO", "BZ", "A952"}};
    // ROMANIA, with both flags true, is expected as current and JUGOSLAVIA, with both false, is
    // not. Both take province EE.
    const std::vector<ForeignState> states = {{"ROMANIA", "Z129", true, true},
                                              {"JUGOSLAVIA", "Z118", false, false}};
    // The spellings and states follow, where they bring a pair not yet there.
    QStringList expected = rows;
    // POPOLI TERME is in no case's archive, so it always follows the archive's rows.
    expected << u"POPOLI TERME|PE|G878|current"_qs;
    // In the third case BOLZANO already came from the archive, so the spelling adds nothing. In
    // every other case it adds a current row.
    if (!rows.contains(u"BOLZANO|BZ|A952|current"_qs))
        expected << u"BOLZANO|BZ|A952|current"_qs;
    expected << u"ROMANIA|EE|Z129|current"_qs << u"JUGOSLAVIA|EE|Z118"_qs;
    QCOMPARE(shownAll(municipality::sources::namePairs(sources, spellings, states)), expected);
}

void TestRegisterRules::labelHomonyms_data() {
    QTest::addColumn<QStringList>("archive");
    QTest::addColumn<QStringList>("labelled"); // in the order of the archive's names

    // One name, current in both BG and LE: neither can keep the plain name, so each gets its
    // province.
    QTest::newRow("one name in two provinces, both current: each its province")
        << QStringList{u"C337 CASTRO BG 1861-03-17 -"_qs, u"M261 CASTRO LE 1975-05-04 -"_qs}
        << QStringList{u"CASTRO (BG)"_qs, u"CASTRO (LE)"_qs};
    // C337 is the only open row, so it stays plain while the ceased RM row takes its province.
    QTest::newRow("the only current row keeps the plain name")
        << QStringList{u"C337 CASTRO BG 1861-03-17 -"_qs,
                       u"C338 CASTRO RM 1861-03-17 1927-01-01"_qs}
        << QStringList{u"CASTRO"_qs, u"CASTRO (RM)"_qs};
    // F402 ends on 2016-12-31 and M378 starts on 2017-01-01. With no day in common, both stay
    // plain and a date decides which code applies.
    QTest::newRow("one province, never at the same time: the date picks the code")
        << QStringList{u"F402 MONTALCINO SI 1861-03-17 2016-12-31"_qs,
                       u"M378 MONTALCINO SI 2017-01-01 -"_qs}
        << QStringList{u"MONTALCINO"_qs, u"MONTALCINO"_qs};
    // Both are open in RM from 1900 on, so the province alone cannot tell them apart and the code
    // is added.
    QTest::newRow("one province, at the same time: province and code")
        << QStringList{u"X001 DOPPIO RM 1861-03-17 -"_qs, u"X002 DOPPIO RM 1900-01-01 -"_qs}
        << QStringList{u"DOPPIO (RM X001)"_qs, u"DOPPIO (RM X002)"_qs};
    // Ends count inclusively: X001 ends and X002 starts on 1900-01-01, and that one day is enough
    // to overlap.
    QTest::newRow("one province, one day in common")
        << QStringList{u"X001 DOPPIO RM 1861-03-17 1900-01-01"_qs,
                       u"X002 DOPPIO RM 1900-01-01 1950-01-01"_qs}
        << QStringList{u"DOPPIO (RM X001)"_qs, u"DOPPIO (RM X002)"_qs};
    // X001 (to 1870) and X002 (from 1900) never overlap, but X003 (1865–1960) overlaps both. That
    // is enough for all three to carry the code.
    QTest::newRow("one code meeting two that never met each other")
        << QStringList{u"X001 DOPPIO RM 1861-03-17 1870-01-01"_qs,
                       u"X002 DOPPIO RM 1900-01-01 1950-01-01"_qs,
                       u"X003 DOPPIO RM 1865-01-01 1960-01-01"_qs}
        << QStringList{u"DOPPIO (RM X001)"_qs, u"DOPPIO (RM X002)"_qs, u"DOPPIO (RM X003)"_qs};
    // The two RM codes overlap, so each gets its code. The MI code is alone in its province and
    // gets the province only.
    QTest::newRow("a clash in one province, another province beside it")
        << QStringList{u"X001 DOPPIO RM 1861-03-17 1950-01-01"_qs,
                       u"X002 DOPPIO RM 1900-01-01 1950-01-01"_qs,
                       u"X003 DOPPIO MI 1861-03-17 1950-01-01"_qs}
        << QStringList{u"DOPPIO (RM X001)"_qs, u"DOPPIO (RM X002)"_qs, u"DOPPIO (MI)"_qs};
}

void TestRegisterRules::labelHomonyms() {
    QFETCH(QStringList, archive);
    QFETCH(QStringList, labelled);
    const Records sources = records(archive);
    // Both inputs come from the same records with no spellings or states, so the rows hold only
    // archive names and the periods decide the overlaps.
    const std::vector<Row> rows = municipality::sources::labelHomonyms(
        municipality::sources::namePairs(sources, {}, {}), municipality::sources::periods(sources));
    QStringList names;
    for (const Row &r : rows)
        names << QString::fromStdString(r.name);
    QCOMPARE(names, labelled);
}

void TestRegisterRules::currentTo() {
    // With no records, the date falls back to kShippedSourcesDate.
    QCOMPARE(municipality::sources::currentTo({}), std::string(kShippedSourcesDate));
    // The update date is the sixth field of each line. The later of 2099-01-01 and 2000-01-01 is
    // returned, whatever their order.
    QCOMPARE(municipality::sources::currentTo(records({u"A001 A PD 1861-03-17 - 2099-01-01"_qs,
                                                       u"A002 B PD 1861-03-17 - 2000-01-01"_qs})),
             std::string("2099-01-01"));
}

namespace {

// A register of a few names, for the other names to be weighed against.
Content smallRegister() {
    // These are the names that the kept other names must not repeat; foreign states carry province
    // EE.
    Content content;
    for (const char *row : {"REGGIO NELL'EMILIA|RE|H223", "GERMANIA|EE|Z112", "ALBANIA|EE|Z100",
                            "GUINEA|EE|Z319", "GUINEA BISSAU|EE|Z320", "MALTA|EE|Z121"}) {
        const QStringList f = QString::fromUtf8(row).split(u'|');
        // Each entry is split as "NAME|PROV|CODE", and every row gets the same three flags.
        content.rows.push_back(
            {f[0].toStdString(), f[1].toStdString(), f[2].toStdString(), true, false, false});
    }
    return content;
}

// A separate overload for a whole vector of other names, each printed "CODE|name|language".
QStringList shown(const std::vector<OtherName> &names) {
    QStringList out;
    for (const OtherName &n : names)
        out << QString::fromStdString(n.code + '|' + n.name + '|' + n.language);
    return out;
}

} // namespace

// The other names: kept where they name one code and are none of the register's own names.
void TestRegisterRules::otherNames_data() {
    QTest::addColumn<QStringList>("everyday"); // "NAME|CODE"
    QTest::addColumn<QStringList>("states");   // "CODE|ISO3|English name"
    QTest::addColumn<QStringList>("iso");      // "ISO3|name|language"
    QTest::addColumn<QStringList>("kept");     // "CODE|name|language"
    // An everyday name of a code in the register is kept with language "it".
    QTest::newRow("an everyday name") << QStringList{u"REGGIO EMILIA|H223"_qs} << QStringList()
                                      << QStringList() << QStringList{u"H223|REGGIO EMILIA|it"_qs};
    // The state's English name, Germany, and the four ISO names become four kept names on Z112,
    // with Germany appearing only once.
    QTest::newRow("a state in English and German")
        << QStringList() << QStringList{u"Z112|DEU|Germany"_qs}
        << QStringList{u"DEU|Germany|en"_qs, u"DEU|Deutschland|de"_qs,
                       u"DEU|Federal Republic of Germany|en"_qs,
                       u"DEU|Bundesrepublik Deutschland|de"_qs}
        << QStringList{u"Z112|Germany|en"_qs, u"Z112|Deutschland|de"_qs,
                       u"Z112|Federal Republic of Germany|en"_qs,
                       u"Z112|Bundesrepublik Deutschland|de"_qs};
    // "Albania" from the states file is dropped because the register has ALBANIA, so the
    // comparison ignores case. The German Albanien is kept.
    QTest::newRow("a register name is no other name")
        << QStringList() << QStringList{u"Z100|ALB|Albania"_qs}
        << QStringList{u"ALB|Albanien|de"_qs} << QStringList{u"Z100|Albanien|de"_qs};
    // Both ISO names are dropped, one for its comma and one for its brackets. Only the states
    // file's Germany remains.
    QTest::newRow("brackets and commas left out")
        << QStringList() << QStringList{u"Z112|DEU|Germany"_qs}
        << QStringList{u"DEU|Germany, Federal Republic of|en"_qs, u"DEU|Germany (West)|en"_qs}
        << QStringList{u"Z112|Germany|en"_qs};
    // Guinee is given for both GIN and GNB, so it is kept for neither. Each English name from the
    // states file is kept.
    QTest::newRow("a name of two codes names neither")
        << QStringList()
        << QStringList{u"Z319|GIN|Republic of Guinea"_qs, u"Z320|GNB|Republic of Guinea-Bissau"_qs}
        << QStringList{u"GIN|Guinee|de"_qs, u"GNB|Guinee|de"_qs}
        << QStringList{u"Z319|Republic of Guinea|en"_qs, u"Z320|Republic of Guinea-Bissau|en"_qs};
    // "republic of malta" in German equals the English name when case is ignored, so only the
    // first, en, stays. "Malta isola" differs from the register's MALTA and is kept.
    QTest::newRow("one name in two languages kept once")
        << QStringList{u"Malta isola|Z121"_qs} << QStringList{u"Z121|MLT|Republic of Malta"_qs}
        << QStringList{u"MLT|Republic of Malta|en"_qs, u"MLT|republic of malta|de"_qs}
        << QStringList{u"Z121|Malta isola|it"_qs, u"Z121|Republic of Malta|en"_qs};
    // H501 is not among the register's rows, so its everyday name is not kept.
    QTest::newRow("an everyday name of a code the register lacks")
        << QStringList{u"ROMA CAPITALE|H501"_qs} << QStringList() << QStringList() << QStringList();
    // Z999 is not in the register, so nothing is kept.
    QTest::newRow("a state the register does not have")
        << QStringList() << QStringList{u"Z999|XXX|Nowhere"_qs} << QStringList() << QStringList();
}

void TestRegisterRules::otherNames() {
    QFETCH(QStringList, everyday);
    QFETCH(QStringList, states);
    QFETCH(QStringList, iso);
    QFETCH(QStringList, kept);
    std::vector<EverydayName> e;
    for (const QString &line : everyday)
        e.push_back({line.section(u'|', 0, 0).toStdString(), line.section(u'|', 1).toStdString()});
    std::vector<StateIso> s;
    for (const QString &line : states) {
        const QStringList f = line.split(u'|');
        s.push_back({f[0].toStdString(), f[1].toStdString(), f[2].toStdString()});
    }
    IsoNames names;
    for (const QString &line : iso) {
        const QStringList f = line.split(u'|');
        // Names are grouped under their ISO3 code in file order; operator[] creates each list on
        // first use.
        names[f[0]].push_back({f[1], f[2]});
    }
    Content content = smallRegister();
    // Fills content.otherNames in place, weighing each name against the register's rows.
    addOtherNames(content, e, s, names);
    QCOMPARE(shown(content.otherNames), kept);
}

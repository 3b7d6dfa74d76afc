/*
 * Builds one shared QTest data table of person cases. addPersonCases declares five columns
 * (entries, language, code, notice, message) and then appends rows through small lambdas, so a
 * *_data() slot in either suite can call it and the matching test fetches the same columns. An
 * empty QString stands for "none" in code, notice and message. agencyNotice composes the Italian
 * notice that several rows expect, so that wording lives in one place. Every row is streamed in
 * column order, so a change to the columns must change every newRow below.
 */
#pragma once

// The person rules' cases on the shipped register, one table for the rules themselves
// (tests/person) and for the window beside quendra-cf (tests/main_window).

#include <QDate>
#include <QStringList>
#include <QTest>

namespace testing {

// The agency's code for a place that was no municipality that day: the notice, in Italian.
inline QString agencyNotice(const QString &place, const QString &birth, const QString &when,
                            const QString &code, const QString &name) {
    // Concatenates place, birth date, the when phrase in parentheses, the code, then the name from
    // the birth record. For example, ORATINO (CB), 09/07/1931, G086 and ORATINO give "ORATINO (CB)
    // non era un comune il 09/07/1931 (lo fu fino …): il codice usa G086, …". The when phrase is
    // passed whole, so one-sided ("lo fu dal …") and two-sided periods share this builder.
    return place + u" non era un comune il "_qs + birth + u" ("_qs + when +
           u"): il codice usa "_qs + code +
           u", come l'Agenzia delle Entrate lo attribuisce a chi ha "_qs + name +
           u" nell'atto di nascita. Se l'atto indica un altro comune, usare quello."_qs;
}

// Columns: entries (cognome, nome, data, sesso, luogo), language ("it", "de", "en": the language
// the program speaks, and the date's month names), code (empty: refused), notice (the agency's
// code explained), message (the first problem); notice and message in that language.
inline void addPersonCases() {
    // The order of these columns fixes the order in which every newRow below must stream its five
    // values; QTest checks each streamed value against its column's type.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("message");
    // A default QString is empty. Rows use it where no code, notice or message is expected, which
    // the column description reads as refused, no notice or no problem.
    const QString none;
    // Turns five UTF-16 literals into the entries list in the order cognome, nome, data, sesso,
    // luogo; index 2 is the date, which old reads back.
    const auto row = [](const char16_t *cognome, const char16_t *nome, const char16_t *data,
                        const char16_t *sesso, const char16_t *luogo) {
        return QStringList{QString::fromUtf16(cognome), QString::fromUtf16(nome),
                           QString::fromUtf16(data), QString::fromUtf16(sesso),
                           QString::fromUtf16(luogo)};
    };
    // A row that must yield the given code with no notice and no message. The language defaults to
    // Italian, and only the date loop and the last Albania row pass another one.
    const auto found = [&](const char *tag, const QStringList &entries, const char16_t *code,
                           const QString &language = u"it"_qs) {
        // The tag goes straight to newRow, so the loops below prefix the language to keep their
        // rows of different languages apart.
        QTest::newRow(tag) << entries << language << QString::fromUtf16(code) << none << none;
    };
    // A row that must be refused: code and notice stay empty, message is the first problem, and
    // the language spoken is always Italian.
    const auto refused = [&](const char *tag, const QStringList &entries, const QString &message) {
        QTest::newRow(tag) << entries << u"it"_qs << none << none << message;
    };
    // A row with both a code and a notice in Italian. The notice must match exactly, including any
    // "\n" that joins two notices.
    const auto noticed = [&](const char *tag, const QStringList &entries, const char16_t *code,
                             const QString &notice) {
        QTest::newRow(tag) << entries << u"it"_qs << QString::fromUtf16(code) << notice << none;
    };
    // Born more than 110 years ago: the code, and a word about the year.
    const auto old = [&](const char *tag, const QStringList &entries, const char16_t *code) {
        // The notice quotes entries[2] verbatim, so the expected text repeats the date exactly as
        // the row types it.
        const QString notice = u"La data di nascita "_qs + entries[2] +
                               u" è di oltre 110 anni fa: controllare l'anno."_qs;
        QTest::newRow(tag) << entries << u"it"_qs << QString::fromUtf16(code) << notice << none;
    };
    // The refusal for an ambiguous name: a fixed prefix followed by the forms to choose from,
    // comma-separated, e.g. "SAMONE (TN), SAMONE (TO)". A form carries a code after its province,
    // as in "CAPRANICA (RM B687)", where name and province alone do not separate two places.
    const auto ask = [](const char16_t *forms) {
        return u"Comune non univoco, indicare la provincia: "_qs + QString::fromUtf16(forms);
    };

    // Names and entries.
    found("accents everywhere", row(u"Rossi", u"Noè", u"15/03/1980", u"M", u"forlì"),
          u"RSSNOE80C15D704D");
    // The expected code worked through: MLL from the surname's consonants and ZOE from the given
    // name. Then 80 for the year, C for March, and 55 because 40 is added to day 15 for a woman.
    // B639 matches the "Cantu without its accent" row, and Z is the check character.
    found("umlaut, woman", row(u"Müller", u"Zoë", u"15/03/1980", u"F", u"Cantù"),
          u"MLLZOE80C55B639Z");
    // Blanks around the birthplace and lower case must not matter. D'Avenzo gives DVN with the
    // apostrophe ignored. Anna Maria has more than three consonants (N, N, M, R), so the first,
    // third and fourth give NMR. T is December, and 71 is day 31 plus 40.
    found("blanks and apostrophe",
          row(u"D'Avenzo", u"Anna Maria", u"31/12/2001", u"F", u"  san donà di piave "),
          u"DVNNMR01T71H823Y");
    // The hyphen and the dot are dropped rather than refused: Rossi-Bianchi gives RSS, and G.
    // Maria gives GMR.
    found("hyphen and dot in names",
          row(u"Rossi-Bianchi", u"G. Maria", u"15/03/1980", u"M", u"Roma"), u"RSSGMR80C15H501H");
    // Each refused row expects only the first problem, and the other entries are valid, so the
    // message can come from the entry under test alone.
    refused("surname of blanks", row(u"   ", u"Mario", u"15/03/1980", u"M", u"Roma"),
            u"Cognome non valido."_qs);
    refused("surname of digits", row(u"123", u"Mario", u"15/03/1980", u"M", u"Roma"),
            u"Cognome non valido."_qs);
    refused("digit in a given name", row(u"Rossi", u"M4rio", u"15/03/1980", u"M", u"Roma"),
            u"Nome non valido."_qs);
    // The # is refused where the hyphen, dot and apostrophe above are dropped.
    refused("symbol in a surname", row(u"Ross#", u"Mario", u"15/03/1980", u"M", u"Roma"),
            u"Cognome non valido."_qs);
    // A letter of another script is refused, while the Latin Ł of the next row is accepted and
    // read as L. Łukasz gives L, S, Z (first, third and fourth of L, K, S, Z).
    refused("given name in another script", row(u"Rossi", u"王", u"15/03/1980", u"M", u"Roma"),
            u"Nome non valido."_qs);
    found("a letter with a stroke", row(u"Kowalski", u"Łukasz", u"15/03/1980", u"M", u"Roma"),
          u"KWLLSZ80C15H501E");
    refused("a letter of another script among Latin ones",
            row(u"Rossi", u"Marco Иван", u"15/03/1980", u"M", u"Roma"), u"Nome non valido."_qs);
    // 31 February does not exist, so the date is refused even though day and month are each within
    // their ranges.
    refused("no such day", row(u"Rossi", u"Mario", u"31/02/1980", u"M", u"Roma"),
            u"Data di nascita non valida."_qs);
    // A birthplace of blanks only has its own message, distinct from the unknown-place refusal.
    refused("birthplace of blanks", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"  "),
            u"Immettere il luogo di nascita."_qs);
    // A prefix of a register name is not matched: "Milan" is refused, while "Milano" is found
    // further down.
    refused("birthplace cut short", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Milan"),
            u"Comune non in elenco"_qs);

    // The birthplace as the documents give it: names and provinces of that day.
    old("province of that day", row(u"Rossi", u"Mario", u"15/03/1894", u"M", u"ABBASANTA (CA)"),
        u"RSSMRA94C15A007Q");
    // The province in parentheses is read against the birth date, as with ABBADIA LARIANA (CO) in
    // 1960 and SAN TEODORO (NU) in 1976. The 1894 rows go through old because they also expect the
    // over-110-years notice.
    found("province of that day, 1960",
          row(u"Rossi", u"Mario", u"15/03/1960", u"M", u"ABBADIA LARIANA (CO)"),
          u"RSSMRA60C15A005C");
    found("province of that day, 1976",
          row(u"Costa", u"Eleonora", u"23/09/1976", u"F", u"SAN TEODORO (NU)"),
          u"CSTLNR76P63I329G");
    // Today's province for an 1894 birth reaches the same code, A007, as that day's province, CA,
    // in the row above.
    old("today's province for an older birth",
        row(u"Rossi", u"Mario", u"15/03/1894", u"M", u"Abbasanta (OR)"), u"RSSMRA94C15A007Q");
    // A province resolves a homonym: "castro (le)" gives M261, whereas plain "castro" in 1980 is
    // refused with a question. The two-letter surname Lo is padded with X to LOX.
    found("homonym with its province", row(u"Lo", u"Ida", u"15/03/1980", u"F", u"castro (le)"),
          u"LOXDIA80C55M261A");
    found("name with its province", row(u"Lo", u"Ida", u"15/03/1980", u"F", u"Roma (RM)"),
          u"LOXDIA80C55H501X");
    // A province that is not the place's own is refused as unknown, not corrected to the right
    // one.
    refused("name with another province", row(u"Lo", u"Ida", u"15/03/1980", u"F", u"Roma (MI)"),
            u"Comune non in elenco"_qs);
    refused("homonym without province", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Samone"),
            ask(u"SAMONE (TN), SAMONE (TO)"));
    refused("two places of one name that day",
            row(u"Rossi", u"Mario", u"15/12/1921", u"M", u"AMPEZZO"),
            ask(u"AMPEZZO (BL), AMPEZZO (UD)"));
    // Naming the province picks one of the two AMPEZZO of 1921: A266 for BL, while plain Ampezzo
    // today resolves to A267.
    found("the one asked for", row(u"Rossi", u"Mario", u"15/12/1921", u"M", u"Ampezzo (BL)"),
          u"RSSMRA21T15A266O");
    // Name and province match two codes, so the question adds the code to the form it must
    // separate; the next row shows that typing that form picks B687.
    refused("one name and province, two codes",
            row(u"Rossi", u"Mario", u"15/06/1871", u"M", u"Capranica (RM)"),
            ask(u"CAPRANICA (RM B687), CAPRANICA (VT)"));
    old("the code that tells them apart",
        row(u"Rossi", u"Mario", u"15/06/1871", u"M", u"Capranica (RM B687)"), u"RSSMRA71H15B687S");
    // For 1899 the same form, CAPRANICA (RM), resolves to B688 without a question, so whether a
    // name is ambiguous depends on the date.
    old("the code of that day", row(u"Rossi", u"Mario", u"12/01/1899", u"M", u"CAPRANICA (RM)"),
        u"RSSMRA99A12B688I");
    // Today's name for an earlier birth and the earlier name for a later birth both reach G015,
    // with a notice saying what the place was called on the birth date.
    noticed("today's name for an older birth",
            row(u"Rossi", u"Mario", u"15/03/1930", u"M", u"OLBIA"), u"RSSMRA30C15G015B",
            u"OLBIA (SS) si chiamava TERRANOVA PAUSANIA il 15/03/1930."_qs);
    noticed("the older name for a later birth",
            row(u"Rossi", u"Mario", u"15/03/1975", u"M", u"TERRANOVA PAUSANIA"),
            u"RSSMRA75C15G015Q", u"TERRANOVA PAUSANIA (SS) si chiamava OLBIA il 15/03/1975."_qs);
    // A name without a province goes to the place that existed on the birth date.
    old("a plain name goes to the place of that day",
        row(u"Rossi", u"Mario", u"16/08/1914", u"M", u"BIENO"), u"RSSMRA14M16A862W");
    old("same name and province, the older code",
        row(u"Rossi", u"Mario", u"15/03/1907", u"M", u"PONTE LAMBRO (CO)"), u"RSSMRA07C15G828B");
    found("accent inside a word", row(u"Rossi", u"Mario", u"15/03/1918", u"M", u"VERRÈS"),
          u"RSSMRA18C15C282B");
    // An accent may be left out, at the end of a word as inside it. The expected codes share D704
    // and B639 with the accented rows above, so both spellings reach one place.
    found("final accent left out",
          row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"San Dona di Piave"), u"RSSMRA80C15H823B");
    found("Forli without its accent", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Forli"),
          u"RSSMRA80C15D704V");
    found("Cantu without its accent", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"cantu"),
          u"RSSMRA80C15B639G");
    // The birthplace may be a cadastral code in lower case. The row also takes a date with the
    // month written out and a sex with blanks and lower case: C is March, and 41 is day 1 plus 40.
    found("cadastral code", row(u"Lo", u"Ida", u"1 marzo 1984", u" f ", u"h501"),
          u"LOXDIA84C41H501N");
    refused("cadastral code not in the register",
            row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"A000"), u"Comune non in elenco"_qs);
    // Foreign states expect codes beginning with Z, whether the name is that day's, an everyday
    // one or a former one, as in the rows that follow.
    found("a foreign state in 1930", row(u"Rossi", u"Mario", u"15/03/1930", u"M", u"Francia"),
          u"RSSMRA30C15Z110H");

    found("Russia by its everyday name", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Russia"),
          u"RSSMRA80C15Z154F");
    found("Jugoslavia", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Jugoslavia"),
          u"RSSMRA80C15Z118L");
    found("Sud Africa, ANPR's name", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Sud Africa"),
          u"RSSMRA80C15Z347T");

    // Every form a question offers gives one place; a name of another time goes with the
    // province of the birth date as with today's.
    refused("a question whose forms each give one place",
            row(u"Rossi", u"Mario", u"01/06/1910", u"M", u"MALS"),
            ask(u"MALS (BZ E862), MALS (TN)"));
    // The province alone cannot separate the two MALS of 1910, so the same question is asked
    // again; only the form with its code, next, picks E862.
    refused("the province alone reaches both",
            row(u"Rossi", u"Mario", u"01/06/1910", u"M", u"Mals (BZ)"),
            ask(u"MALS (BZ E862), MALS (TN)"));
    // Two notices are joined with "\n", the over-110-years one first. The when phrase is one-sided
    // because the place became a municipality only after the birth.
    noticed("the form with its code",
            row(u"Rossi", u"Mario", u"01/06/1910", u"M", u"MALS (BZ E862)"), u"RSSMRA10H01E862F",
            u"La data di nascita 01/06/1910 è di oltre 110 anni fa: controllare l'anno.\n"_qs +
                agencyNotice(u"MALS (BZ)"_qs, u"01/06/1910"_qs, u"lo fu dal 26/01/1928"_qs,
                             u"E862"_qs, u"MALS"_qs));
    noticed("the other form", row(u"Rossi", u"Mario", u"01/06/1910", u"M", u"MALS (TN)"),
            u"RSSMRA10H01E861A",
            u"La data di nascita 01/06/1910 è di oltre 110 anni fa: controllare l'anno.\n"_qs +
                agencyNotice(u"MALS (TN)"_qs, u"01/06/1910"_qs, u"lo fu dal 16/10/1920"_qs,
                             u"E861"_qs, u"MALS"_qs));
    // Today's name typed with the province of the birth date is accepted, and the notice gives
    // today's province: RM is typed, LT is in the notice.
    noticed("Latina with Littoria's province",
            row(u"Rossi", u"Mario", u"27/04/1933", u"M", u"LATINA (RM)"), u"RSSMRA33D27E472P",
            u"LATINA (LT) si chiamava LITTORIA il 27/04/1933."_qs);
    noticed("Ispica with Spaccaforno's province",
            row(u"Rossi", u"Mario", u"15/03/1909", u"M", u"ISPICA (SR)"), u"RSSMRA09C15E366P",
            u"La data di nascita 15/03/1909 è di oltre 110 anni fa: controllare l'anno.\n"_qs +
                u"ISPICA (RG) si chiamava SPACCAFORNO il 15/03/1909."_qs);
    noticed("Valdigna d'Aosta with Morgex's province",
            row(u"Rossi", u"Mario", u"15/03/1900", u"M", u"VALDIGNA D'AOSTA (TO)"),
            u"RSSMRA00C15F726N",
            u"La data di nascita 15/03/1900 è di oltre 110 anni fa: controllare l'anno.\n"_qs +
                u"VALDIGNA D'AOSTA (AO) si chiamava MORGEX il 15/03/1900."_qs);
    noticed("Aldino with Valdagno's province",
            row(u"Rossi", u"Mario", u"15/03/1922", u"M", u"ALDINO (TN)"), u"RSSMRA22C15A179I",
            u"ALDINO (BZ) si chiamava VALDAGNO il 15/03/1922."_qs);

    // A name of another time: the place's name that day said; the territories the peace treaty
    // ceded are abroad for a later birth.
    noticed("Fiume 1960: Fiume Veneto, and Rijeka maybe meant",
            row(u"Rossi", u"Mario", u"01/01/1960", u"M", u"Fiume"), u"RSSMRA60A01D621Q",
            u"FIUME (UD) si chiamava FIUME VENETO il 01/01/1960. Se si tratta di FIUME (FU), "
            u"passato a un altro stato il 15/09/1947, la nascita è all'estero: indicare lo stato "
            u"di allora."_qs);
    // FIUME (FU) is refused for a birth after the transfer date, while plain "Fiume" in 1960
    // resolves to Fiume Veneto with a notice that mentions FIUME (FU).
    refused("Fiume (FU) after the treaty",
            row(u"Rossi", u"Mario", u"01/01/1960", u"M", u"Fiume (FU)"),
            u"FIUME (FU) è passato a un altro stato il 15/09/1947: chi vi è nato dopo è nato "
            u"all'estero, indicare lo stato di allora."_qs);
    refused("Pola after the treaty", row(u"Rossi", u"Mario", u"01/01/1960", u"M", u"Pola"),
            u"POLA (PL) è passato a un altro stato il 15/09/1947: chi vi è nato dopo è nato "
            u"all'estero, indicare lo stato di allora."_qs);
    // The transfer day is the last Italian one: Zara on 16/09/1947 is refused, while 15/09/1947,
    // in the next row, gives M149 with no notice.
    refused("Zara the day after", row(u"Rossi", u"Mario", u"16/09/1947", u"M", u"Zara"),
            u"ZARA (ZA) è passato a un altro stato il 15/09/1947: chi vi è nato dopo è nato "
            u"all'estero, indicare lo stato di allora."_qs);
    found("Zara its last day", row(u"Rossi", u"Mario", u"15/09/1947", u"M", u"Zara"),
          u"RSSMRA47P15M149Y");
    refused("Tenda, ceded to France", row(u"Rossi", u"Mario", u"01/01/1960", u"M", u"Tenda"),
            u"TENDA (CN) è passato a un altro stato il 15/09/1947: chi vi è nato dopo è nato "
            u"all'estero, indicare lo stato di allora."_qs);
    found("Olbia under its name of that day",
          row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Olbia"), u"RSSMRA80C15G015N");
    // Names several places share: every one that current municipalities share, and some of
    // older days. A question, or the place the province names; never the first homonym.
    refused("Castro 1980", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"castro"),
            ask(u"CASTRO (BG), CASTRO (LE)"));
    // Current homonyms are asked about rather than resolved to the first one. In each expected
    // question the forms are listed alphabetically by province.
    refused("Peglio 1980", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"peglio"),
            ask(u"PEGLIO (CO), PEGLIO (PS)"));
    refused("Livo 1980", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"livo"),
            ask(u"LIVO (CO), LIVO (TN)"));
    refused("San Teodoro 1980", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"san teodoro"),
            ask(u"SAN TEODORO (ME), SAN TEODORO (NU)"));
    // Before the second Castro existed, the plain name resolves to C337 with no question.
    found("Castro before the second one", row(u"Rossi", u"Mario", u"15/03/1970", u"M", u"castro"),
          u"RSSMRA70C15C337T");
    found("Peglio by the province of the day",
          row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"peglio (ps)"), u"RSSMRA80C15G416X");
    found("Livo by its province", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"livo (tn)"),
          u"RSSMRA80C15E624W");
    found("San Teodoro by its province",
          row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"san teodoro (nu)"), u"RSSMRA80C15I329E");
    // In 1944 the register has one Samone, so the name resolves, unlike the 1980 row, which asks
    // between TN and TO.
    found("the one Samone of 1944", row(u"Greco", u"Teresa", u"24/05/1944", u"F", u"samone"),
          u"GRCTRS44E64H753Z");
    // A text that is the whole start of two places' names matches neither: it is refused, while
    // the whole name of one of them is found.
    refused("the whole start of two names",
            row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"castel san pietro"),
            u"Comune non in elenco"_qs);
    found("one of them whole",
          row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"castel san pietro terme"),
          u"RSSMRA80C15C265S");
    // Older homonyms are asked about in the same way for their dates, and a province picks one.
    refused("Arsago 1890", row(u"Rossi", u"Mario", u"15/03/1890", u"M", u"arsago"),
            ask(u"ARSAGO (BG), ARSAGO (MI)"));
    old("Arsago 1890 by its province", row(u"Rossi", u"Mario", u"15/03/1890", u"M", u"Arsago (MI)"),
        u"RSSMRA90C15A441H");
    refused("Castagneto 1897", row(u"Rossi", u"Mario", u"15/03/1897", u"M", u"castagneto"),
            ask(u"CASTAGNETO (PI), CASTAGNETO (TO)"));
    refused("Lago 1867", row(u"Rossi", u"Mario", u"01/06/1867", u"M", u"lago"),
            ask(u"LAGO (CS), LAGO (TV)"));
    found("Ischia 1921 by its province",
          row(u"Rossi", u"Mario", u"15/03/1921", u"M", u"ischia (tn)"), u"RSSMRA21C15E331T");

    // The agency's tolerance: the code it gave people born there in a gap.
    noticed("Oratino 1931", row(u"Mastro", u"Italia", u"09/07/1931", u"F", u"Oratino"),
            u"MSTTLI31L49G086S",
            agencyNotice(u"ORATINO (CB)"_qs, u"09/07/1931"_qs,
                         u"lo fu fino al 12/05/1928 e di nuovo dal 22/05/1947"_qs, u"G086"_qs,
                         u"ORATINO"_qs));
    // The cadastral code reaches the same result as the name, notice included, so a code typed
    // directly still draws the tolerance notice.
    noticed("Oratino by its code", row(u"Mastro", u"Italia", u"09/07/1931", u"F", u"G086"),
            u"MSTTLI31L49G086S",
            agencyNotice(u"ORATINO (CB)"_qs, u"09/07/1931"_qs,
                         u"lo fu fino al 12/05/1928 e di nuovo dal 22/05/1947"_qs, u"G086"_qs,
                         u"ORATINO"_qs));
    // A two-sided gap: the when phrase names both the end and the restart of the municipality's
    // period.
    noticed("Carinaro 1935", row(u"Esposito", u"Anna", u"01/01/1935", u"F", u"Carinaro"),
            u"SPSNNA35A41B779F",
            agencyNotice(u"CARINARO (CE)"_qs, u"01/01/1935"_qs,
                         u"lo fu fino al 12/04/1929 e di nuovo dal 03/07/1946"_qs, u"B779"_qs,
                         u"CARINARO"_qs));
    // A one-sided case: the municipality began long after the birth, yet the agency's code is
    // given with a notice.
    noticed("Poggiorsini 1934", row(u"Rossi", u"Mario", u"15/03/1934", u"M", u"Poggiorsini"),
            u"RSSMRA34C15G769I",
            agencyNotice(u"POGGIORSINI (BA)"_qs, u"15/03/1934"_qs, u"lo fu dal 15/05/1957"_qs,
                         u"G769"_qs, u"POGGIORSINI"_qs));
    // The tolerance reaches up to 1 January 1977, when the codes were given: a place made a
    // municipality in 1976 has a code for those born there before, one made in 1977 has none.
    noticed("Mazzarrone 1960, a municipality from 1976",
            row(u"Rossi", u"Mario", u"15/03/1960", u"M", u"Mazzarrone"), u"RSSMRA60C15M271M",
            agencyNotice(u"MAZZARRONE (CT)"_qs, u"15/03/1960"_qs, u"lo fu dal 27/05/1976"_qs,
                         u"M271"_qs, u"MAZZARRONE"_qs));
    // A place made a municipality on 18/12/1977 is refused for a 1960 birth and asked for that
    // day's municipality. Mazzarrone, founded in 1976, fell within the tolerance in the row above.
    refused("San Ferdinando 1960, a municipality from December 1977",
            row(u"Rossi", u"Mario", u"15/03/1960", u"M", u"San Ferdinando"),
            u"SAN FERDINANDO (RC) è stato istituito il 18/12/1977: indicare il comune di nascita "
            u"di allora."_qs);
    // A recent foundation is refused before its first day, and the next row finds it on that day,
    // so the founding day counts.
    refused("founded after the codes were given",
            row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Valsamoggia"),
            u"VALSAMOGGIA (BO) è stato istituito il 01/01/2014: indicare il comune di nascita di "
            u"allora."_qs);
    found("Valsamoggia, its first day",
          row(u"Rossi", u"Mario", u"01/01/2014", u"M", u"Valsamoggia"), u"RSSMRA14A01M320H");
    // A ceased municipality is refused after its end date, and Bazzano's last day, 31/12/2013, is
    // found further down.
    refused("ceased before the birth", row(u"Rossi", u"Mario", u"15/03/2015", u"M", u"Bazzano"),
            u"BAZZANO (BO) è cessato il 31/12/2013: indicare il comune di nascita di allora."_qs);
    refused("Rossano 2019", row(u"Rossi", u"Mario", u"15/03/2019", u"M", u"Rossano"),
            u"ROSSANO (CS) è cessato il 30/03/2018: indicare il comune di nascita di allora."_qs);

    // Dates as people and spreadsheets write them, in each language.
    for (const char16_t *language : {u"it", u"de", u"en"}) {
        // Each date row is added once per language, with the language prefixed to its tag. The
        // Italian month abbreviation must be read whatever language is spoken.
        const QString lang = QString::fromUtf16(language);
        // The tag is a QByteArray because newRow takes a const char *; toLatin1 is enough for the
        // two-letter language codes.
        const QByteArray tag = lang.toLatin1() + ": ";
        // constData points into a temporary that lives until the end of the full expression, which
        // includes the newRow call inside found.
        found((tag + "Italian abbreviation with a dot").constData(),
              row(u"Rossi", u"Mario", u"15 ott. 1930", u"M", u"Roma"), u"RSSMRA30R15H501D", lang);
        // "1°" with the degree sign marks the first of the month; F and day 1 give 41.
        found((tag + "the first of the month").constData(),
              row(u"Rossi", u"Maria", u"1° maggio 1930", u"F", u"Roma"), u"RSSMRA30E41H501U", lang);
        // A time after the date, as spreadsheets export it, is ignored, and eight bare digits are
        // read as ddmmyyyy. Both expect the same code as 15/03/1980.
        found((tag + "spreadsheet date-time").constData(),
              row(u"Rossi", u"Mario", u"15/03/1980 00:00", u"M", u"Roma"), u"RSSMRA80C15H501M",
              lang);
        found((tag + "eight digits").constData(),
              row(u"Rossi", u"Mario", u"15031980", u"M", u"Roma"), u"RSSMRA80C15H501M", lang);
    }
    // A person older than 110 years: the code, and a word about the year.
    old("older than 110 years", row(u"Rossi", u"Mario", u"15/03/1880", u"M", u"Milano"),
        u"RSSMRA80C15F205P");

    // The date picks the code, read in the language it is typed in.
    found("Montalcino 1980", row(u"Rossi", u"Mario", u"15 marzo 1980", u"M", u"Montalcino"),
          u"RSSMRA80C15F402L");
    // Montalcino changed code, F402 up to 31/12/2016 and M378 from 01/01/2017, as the edge rows
    // below pin down. The date picks which, whether typed with Italian, German or English month
    // names.
    found("Montalcino 2020", row(u"Rossi", u"Mario", u"15 marzo 2020", u"M", u"Montalcino"),
          u"RSSMRA20C15M378X");
    found("Montalcino 1980, German", row(u"Rossi", u"Mario", u"15. März 1980", u"M", u"Montalcino"),
          u"RSSMRA80C15F402L", u"de"_qs);
    found("Montalcino 2020, German", row(u"Rossi", u"Mario", u"15. März 2020", u"M", u"Montalcino"),
          u"RSSMRA20C15M378X", u"de"_qs);
    found("Montalcino 1980, English",
          row(u"Rossi", u"Mario", u"15 March 1980", u"M", u"Montalcino"), u"RSSMRA80C15F402L",
          u"en"_qs);
    found("Montalcino 2020, English",
          row(u"Rossi", u"Mario", u"15 March 2020", u"M", u"Montalcino"), u"RSSMRA20C15M378X",
          u"en"_qs);
    found("Sovizzo 2025", row(u"Rossi", u"Mario", u"15/03/2025", u"M", u"sovizzo"),
          u"RSSMRA25C15M436W");

    // The edges of a code's periods, and names of other times.
    found("Montalcino, last day of F402",
          row(u"Rossi", u"Mario", u"31/12/2016", u"M", u"Montalcino"), u"RSSMRA16T31F402W");
    found("Montalcino, first day of M378",
          row(u"Rossi", u"Mario", u"01/01/2017", u"M", u"Montalcino"), u"RSSMRA17A01M378H");
    // Sovizzo also has a different code in 2023 (I879) than in 2025 (M436), with no notice either
    // way.
    found("Sovizzo 2023", row(u"Rossi", u"Mario", u"15/03/2023", u"M", u"Sovizzo"),
          u"RSSMRA23C15I879K");
    found("Bazzano, its last day", row(u"Rossi", u"Mario", u"31/12/2013", u"M", u"Bazzano"),
          u"RSSMRA13T31A726I");
    // Aieta has a gap: its bounding days, 11/05/1928 and 18/07/1937, are found plainly, and only a
    // date inside draws the agency notice.
    found("Aieta before its gap", row(u"Rossi", u"Mario", u"11/05/1928", u"M", u"Aieta"),
          u"RSSMRA28E11A105Q");
    found("Aieta after its gap", row(u"Rossi", u"Mario", u"18/07/1937", u"M", u"Aieta"),
          u"RSSMRA37L18A105F");
    noticed("Aieta in its gap", row(u"Rossi", u"Mario", u"15/03/1930", u"M", u"Aieta"),
            u"RSSMRA30C15A105T",
            agencyNotice(u"AIETA (CS)"_qs, u"15/03/1930"_qs,
                         u"lo fu fino al 11/05/1928 e di nuovo dal 18/07/1937"_qs, u"A105"_qs,
                         u"AIETA"_qs));
    // A birth before a renaming gives the notice with the later name first and the name of that
    // day after "si chiamava".
    noticed("Abano Terme, before it bore that name",
            row(u"Rossi", u"Mario", u"01/01/1920", u"M", u"Abano Terme"), u"RSSMRA20A01A001N",
            u"ABANO TERME (PD) si chiamava ABANO il 01/01/1920."_qs);
    found("a former foreign state",
          row(u"Rossi", u"Mario", u"01/01/2025", u"M", u"Arabia Meridionale Federazione"),
          u"RSSMRA25A01Z201V");
    // Second-language names and bilingual forms with a slash reach one place regardless of blanks
    // or the order of the two names, but two different places joined by a slash are refused.
    found("a name in the second language", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Bozen"),
          u"RSSMRA80C15A952X");
    found("the bilingual form", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Bolzano/Bozen"),
          u"RSSMRA80C15A952X");
    found("the bilingual form, blanks and province",
          row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"bozen / bolzano (BZ)"),
          u"RSSMRA80C15A952X");
    found("the bilingual form, Slovene",
          row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Trieste/Trst"), u"RSSMRA80C15L424X");
    refused("two places joined", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Roma/Milano"),
            u"Comune non in elenco"_qs);
    // Today plain Ampezzo resolves to A267 of Udine, whereas in 1921 it was a question between
    // two.
    found("Ampezzo today: the one of Udine",
          row(u"Rossi", u"Mario", u"15/03/2020", u"M", u"Ampezzo"), u"RSSMRA20C15A267G");

    // Everyday names and the states' names in English and German, accepted whatever the
    // language spoken, each with the official name it stands for.
    struct Named {
        // Each entry is added once per spoken language below, and name and official build the
        // expected notice.
        const char *tag;
        const char16_t *typed;
        const char16_t *code;
        const char16_t *name;     // the register's form of what was typed
        const char16_t *official; // the official name that day, with its province
    };
    // Every entry of one state expects the same code in every language, e.g. Deutschland and
    // Germany both give Z112.
    const Named named[] = {
        {"Reggio Emilia", u"Reggio Emilia", u"RSSMRA80C15H223N", u"REGGIO EMILIA",
         u"REGGIO NELL'EMILIA (RE)"},
        {"Reggio Calabria, province", u"reggio calabria (RC)", u"RSSMRA80C15H224P",
         u"REGGIO CALABRIA", u"REGGIO DI CALABRIA (RC)"},
        {"USA", u"USA", u"RSSMRA80C15Z404J", u"USA", u"STATI UNITI D'AMERICA (EE)"},
        {"Vaticano", u"Vaticano", u"RSSMRA80C15Z106G", u"VATICANO",
         u"STATO DELLA CITTA' DEL VATICANO (EE)"},
        {"Deutschland", u"Deutschland", u"RSSMRA80C15Z112X", u"Deutschland", u"GERMANIA (EE)"},
        {"Germany", u"Germany", u"RSSMRA80C15Z112X", u"Germany", u"GERMANIA (EE)"},
        {"Switzerland", u"switzerland", u"RSSMRA80C15Z133B", u"Switzerland", u"SVIZZERA (EE)"},
        {"Schweiz", u"Schweiz", u"RSSMRA80C15Z133B", u"Schweiz", u"SVIZZERA (EE)"},
        {"United Kingdom", u"United Kingdom", u"RSSMRA80C15Z114B", u"United Kingdom",
         u"REGNO UNITO (EE)"},
        {"Vereinigtes Koenigreich", u"Vereinigtes Königreich", u"RSSMRA80C15Z114B",
         u"Vereinigtes Königreich", u"REGNO UNITO (EE)"},
    };
    // Per language, this gives the word that introduces the official name in the notice and the
    // refusal for an unknown place.
    const struct {
        const char16_t *language, *official, *unknown;
    } speaking[] = {
        {u"it", u"nome ufficiale", u"Comune non in elenco"},
        {u"de", u"amtlicher Name", u"Gemeinde nicht im Verzeichnis"},
        {u"en", u"official name", u"Municipality not in the register"},
    };
    // Each language adds one row per named entry plus three refusals: ten entries give thirteen
    // rows per language, thirty-nine in all.
    for (const auto &in : speaking) {
        const QString lang = QString::fromUtf16(in.language);
        const QByteArray tag = lang.toLatin1() + ": ";
        // The expected notice for Germany in English is "Germany" + ": " + "official name" + " " +
        // "GERMANIA (EE)" + ".". Name keeps the table's case, so lower-case "switzerland" still
        // expects "Switzerland".
        for (const Named &n : named)
            QTest::newRow((tag + n.tag).constData())
                << row(u"Rossi", u"Mario", u"15/03/1980", u"M", n.typed) << lang
                << QString::fromUtf16(n.code)
                << QString::fromUtf16(n.name) + u": "_qs + QString::fromUtf16(in.official) + u' ' +
                       QString::fromUtf16(n.official) + u'.'
                << none;
        // Unknown places are refused in the language spoken, everyday names with a province
        // that is not theirs too.
        QTest::newRow((tag + "unknown place").constData())
            << row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Milan") << lang << none << none
            << QString::fromUtf16(in.unknown);
        // The province must be the everyday name's own: Reggio Emilia with RC is refused as
        // unknown in each language rather than matched to Reggio Calabria.
        QTest::newRow((tag + "everyday name, another province").constData())
            << row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Reggio Emilia (RC)") << lang << none
            << none << QString::fromUtf16(in.unknown);
        // A cut-short state's name is refused like the "Milan" row, in the language spoken.
        QTest::newRow((tag + "a state's name cut short").constData())
            << row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Deutsch") << lang << none << none
            << QString::fromUtf16(in.unknown);
    }
    // An official name keeps its place: ALBANIA is the state's own name, no notice.
    found("a state's own name", row(u"Rossi", u"Mario", u"15/03/1980", u"M", u"Albania"),
          u"RSSMRA80C15Z100S", u"en"_qs);
}

} // namespace testing

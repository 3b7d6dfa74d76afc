/*
 * Two micro-benchmarks of the engine. The first runs CalcoloCodFis on a fixed set of 320 people,
 * taking the next person in the set at each iteration. The second runs engine::readDate on eight
 * date texts written in different forms, some of which are not valid dates, always against the
 * same today. Both report items a second through SetItemsProcessed, and DoNotOptimize keeps each
 * result from being thrown away.
 */
#include "engine/date_reader.h"
#include "engine/fiscal_code.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <array>
#include <vector>

namespace {

// One input row for CalcoloCodFis; code is the place code passed as its last argument.
struct Person {
    QString cognome;
    QString nome;
    QDate date;
    QString sesso;
    QString code;
};

// A fixed, varied set: short and long names, blanks, apostrophes, accents, both sexes.
std::vector<Person> people() {
    const std::array<const char16_t *, 16> surnames = {
        u"Rossi",   u"Lo",         u"D'Avenzo", u"Ai",        u"Pavoretti", u"De Luca",
        u"Nicolò",  u"Bianchi",    u"Esposito", u"Ferrari",   u"Russo",     u"Romano",
        u"Colombo", u"Dell'Acqua", u"Xu",       u"Santangelo"};
    const std::array<const char16_t *, 16> names = {
        u"Mario",      u"Ida",        u"Anna Maria", u"Io",       u"Gianfranco", u"Giuseppe",
        u"Nicolò",     u"Cristina",   u"Francesca",  u"Luca",     u"Giovanni",   u"Chiara",
        u"Maria Rosa", u"Alessandro", u"Yu",         u"Pierpaolo"};
    const std::array<const char16_t *, 8> codes = {u"H501", u"F205", u"A001", u"L219",
                                                   u"D704", u"Z404", u"G273", u"C351"};
    std::vector<Person> set;
    // Since 7 and 16 share no factor, i*7 % 16 pairs surnames with every name in turn, and the day
    // stays between 1 and 28 so every month holds it. Example, i = 3: Ai, Giuseppe, 6/4/1969, F
    // because 3 % 3 is 0, L219.
    for (int i = 0; i < 320; ++i) {
        set.push_back({QString::fromUtf16(surnames[i % 16]),
                       QString::fromUtf16(names[(i * 7) % 16]),
                       QDate(1930 + (i * 13) % 95, 1 + i % 12, 1 + (i * 11) % 28),
                       i % 3 == 0 ? QStringLiteral("F") : QStringLiteral("M"),
                       QString::fromUtf16(codes[i % 8])});
    }
    return set;
}

void BM_CalcoloCodFis(benchmark::State &state) {
    const std::vector<Person> set = people();
    std::size_t i = 0;
    for (auto _ : state) {
        // i++ % size wraps at 320, so a long run cycles through the set and never reads past its
        // end.
        const Person &p = set[i++ % set.size()];
        benchmark::DoNotOptimize(CalcoloCodFis(p.cognome, p.nome, p.date, p.sesso, p.code));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalcoloCodFis);

void BM_ReadDate(benchmark::State &state) {
    const QStringList texts = {u"05/03/1980"_qs,   u"5-3-1980"_qs,    u"5.3.80"_qs,
                               u"5 marzo 1980"_qs, u"05-mar-1980"_qs, u"1980-03-05"_qs,
                               u"31/04/1980"_qs,   u"abc"_qs};
    // A fixed today, so the results do not change with the day the bench runs.
    const QDate today(2026, 12, 12);
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::readDate(texts[i++ % texts.size()], today));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadDate);

} // namespace

BENCHMARK_MAIN();

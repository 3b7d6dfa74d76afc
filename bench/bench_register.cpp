#include "main_window/birthplace_completion.h"
#include "register/municipality_list.h"
#include "register/municipality_store.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// Prefixes as a clerk types them: short, long, homonyms, misses and past the end.
const QStringList kKeys = {u"r"_qs,       u"rom"_qs,           u"castro (l"_qs, u"forli'"_qs,
                           u"san gio"_qs, u"sant'angelo d"_qs, u"xyz"_qs,       u"zzzz"_qs,
                           u"a"_qs,       u"milano"_qs,        u"TORINO"_qs,    u"reggio "_qs};

// The shipped register, opened as the window opens it.
struct ShippedRegister {
    municipality::RegisterDatabase database{QStringLiteral(QUENDRA_SHIPPED_REGISTER)};
    municipality::RegisterRecordset recordset{database, municipality::kTable};
    ShippedRegister() { recordset.setIndex(municipality::kNameIndex); }
};

void BM_Seek(benchmark::State &state) {
    ShippedRegister shipped;
    municipality::RegisterRecordset &rs = shipped.recordset;
    qsizetype i = 0;
    for (auto _ : state) {
        rs.seekGreaterOrEqual(kKeys[i++ % kKeys.size()]);
        benchmark::DoNotOptimize(rs.noMatch() ? QString() : rs.field(u"COMU_COD"_qs));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Seek);

// The decision of one key release, seek included, on the full register.
void BM_CompletionKeyRelease(benchmark::State &state) {
    ShippedRegister shipped;
    municipality::RegisterRecordset &rs = shipped.recordset;
    qsizetype i = 0;
    for (auto _ : state) {
        const QString &key = kKeys[i++ % kKeys.size()];
        const completion::BirthplaceField field{key, completion::TextColour::Black,
                                                key.left(key.size() - 1), 40};
        benchmark::DoNotOptimize(completion::completeBirthplace(field, &rs));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompletionKeyRelease);

// The whole register read into memory as a start reads it: from its image, and from its tables
// with every row checked (the image left aside), as before the image and as an older register.
void BM_LoadRegister(benchmark::State &state) {
    const bool image = state.range(0) != 0;
    for (auto _ : state) {
        municipality::RegisterDatabase database(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
        if (!image)
            database.distrustImage();
        benchmark::DoNotOptimize(municipality::MunicipalityList::load(database));
    }
}
BENCHMARK(BM_LoadRegister)->ArgName("image")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

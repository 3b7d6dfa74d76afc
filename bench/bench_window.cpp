#include "main_window/form1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The whole key-release handler of the birthplace field, as the window runs it: the decision,
// the seek on the full register, and the writes to the fields.
void BM_Text1KeyRelease(benchmark::State &state) {
    Form1 form(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    auto *text1 = form.findChild<QLineEdit *>(QStringLiteral("Text1"));
    const QStringList typed = {u"r"_qs,         u"ro"_qs,      u"rom"_qs,
                               u"castro (l"_qs, u"san gio"_qs, u"mil"_qs};
    qsizetype i = 0;
    for (auto _ : state) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, u"a"_qs);
        state.PauseTiming();
        // An emptied field first, so that each text completes anew.
        text1->clear();
        QCoreApplication::sendEvent(text1, &release);
        text1->setText(typed[i++ % typed.size()]);
        state.ResumeTiming();
        QCoreApplication::sendEvent(text1, &release);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Text1KeyRelease);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

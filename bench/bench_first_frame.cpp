// A driver, not a Google Benchmark: how long the card takes from its process's start to its
// first frame, beside a bare Qt window of the same toolkit. Run under a display (xvfb-run -a):
//     build/bench/bench_first_frame [RUNS]
// starts itself RUNS times (default 20) as each window in turn; each child shows its window and
// ends the moment its first frame is painted; the medians of the children's wall times and their
// ratio are printed.

#include "main_window/form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Ends the process once a widget of the window has painted and that paint has been flushed.
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QWidget &window) : window_(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == &window_ && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return false;
    }

private:
    QWidget &window_;
    bool seen_ = false;
};

int showWindow(int argc, char **argv, bool card) {
    QApplication application(argc, argv);
    std::unique_ptr<QWidget> window;
    if (card)
        window = std::make_unique<Form1>(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    else
        window = std::make_unique<QWidget>();
    FirstFrame first(*window);
    application.installEventFilter(&first);
    window->show();
    return application.exec();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 &&
        (std::string_view(argv[1]) == "--card" || std::string_view(argv[1]) == "--bare"))
        return showWindow(argc, argv, std::string_view(argv[1]) == "--card");
    QCoreApplication application(argc, argv);
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 20;
    std::vector<double> card, bare;
    for (int i = 0; i < runs; ++i) {
        for (const bool isCard : {true, false}) {
            QElapsedTimer timer;
            timer.start();
            const int status = QProcess::execute(QCoreApplication::applicationFilePath(),
                                                 {isCard ? u"--card"_qs : u"--bare"_qs});
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            if (status != 0) {
                std::fprintf(stderr, "the %s window failed (%d)\n", isCard ? "card" : "bare",
                             status);
                return 1;
            }
            (isCard ? card : bare).push_back(ms);
        }
    }
    const double c = median(card), b = median(bare);
    std::printf("first frame, median of %d: card %.1f ms, bare Qt window %.1f ms, ratio %.2f\n",
                runs, c, b, c / b);
    return 0;
}

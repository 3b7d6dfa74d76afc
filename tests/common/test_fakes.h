#pragma once

// Stand-ins for the program's seams, shared by the test programs.

#include "app/clock.h"
#include "app/notifier.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <memory>

namespace testing {

// The version the build gives the program: project(... VERSION) in the top CMakeLists.txt.
inline QString projectVersion() {
    return QStringLiteral(QUENDRA_PROJECT_VERSION);
}

class FixedClock final : public app::Clock {
public:
    explicit FixedClock(QDate d) : date(d) {}
    QDate today() const override { return date; }
    QDate date;
};

// Records what the user would hear and read, in order: "beep" or the message text.
class RecordingNotifier final : public app::Notifier {
public:
    void beep() override { events << QStringLiteral("beep"); }
    void message(QWidget *parent, const QString &text) override {
        events << text;
        parents << parent;
    }
    QStringList events;
    QList<QWidget *> parents; // the window each message was shown over
};

// Installs a seam's stand-in for one scope and puts the previous one back afterwards.
template <class Seam, class Fake> class ScopedSeam {
public:
    template <class... Args> explicit ScopedSeam(Args &&...args) {
        auto fake = std::make_unique<Fake>(std::forward<Args>(args)...);
        fake_ = fake.get();
        previous_ = Seam::install(std::move(fake));
    }
    ~ScopedSeam() { Seam::install(std::move(previous_)); }
    ScopedSeam(const ScopedSeam &) = delete;
    ScopedSeam &operator=(const ScopedSeam &) = delete;
    Fake *operator->() const { return fake_; }
    Fake &operator*() const { return *fake_; }

private:
    Fake *fake_ = nullptr;
    std::unique_ptr<Seam> previous_;
};

using ScopedNotifier = ScopedSeam<app::Notifier, RecordingNotifier>;
using ScopedClock = ScopedSeam<app::Clock, FixedClock>;

} // namespace testing

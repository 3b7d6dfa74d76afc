#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace app {

// The seam for what the user hears and must acknowledge: the system beep and the modal message
// box (one OK button, no icon, the application title as caption). Tests install a recorder, so
// that no test ever waits on a real modal box.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void beep() = 0;
    virtual void message(QWidget *parent, const QString &text) = 0;

    static Notifier &instance();
    // Replaces the notifier for the whole program; returns the previous one.
    static std::unique_ptr<Notifier> install(std::unique_ptr<Notifier> notifier);
};

} // namespace app

#pragma once

#include "app/seam.h"

#include <QString>

#include <memory>

class QWidget;

namespace app {

// The seam for what the user hears and must acknowledge: the system beep and the modal message
// box (one OK button, no icon, the application title as caption). Tests install a recorder, so
// that no test ever waits on a real modal box.
class Notifier : public Seam<Notifier> {
public:
    virtual ~Notifier() = default;
    virtual void beep() = 0;
    virtual void message(QWidget *parent, const QString &text) = 0;

    // The desktop's beep and message box.
    static std::unique_ptr<Notifier> makeDefault();
};

} // namespace app

#include "about/sys_info_message.h"

#include "app/notifier.h"

#include <QCoreApplication>
#include <QString>

namespace about {

void showSysInfoMessage(const std::string &text) {
    // The launcher's own texts are Italian sources; anything else passes as it is.
    const QString message = QCoreApplication::translate("about", text.c_str());
    app::Notifier::instance().message(nullptr, message);
}

} // namespace about

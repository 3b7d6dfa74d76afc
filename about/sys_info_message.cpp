#include "about/sys_info_message.h"

#include "app/notifier.h"

#include <QString>

namespace about {

void showSysInfoMessage(const std::string &text) {
    app::Notifier::instance().message(nullptr, QString::fromLocal8Bit(text));
}

} // namespace about

/*
 * Answers whether the desktop asks for high contrast, as DesktopContrast's default. On Windows
 * each call reads the system's high-contrast flag; elsewhere the first call looks at GTK_THEME and
 * two GNOME settings through the gsettings program, and every later call gets that same answer.
 */
#include "accessibility/desktop_contrast.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace accessibility {
namespace {

#ifdef Q_OS_WIN

class SystemContrast final : public DesktopContrast {
public:
    bool highContrast() const override {
        HIGHCONTRASTW setting{};
        setting.cbSize = sizeof setting;
        // False when the system call itself fails, as well as when the flag is off.
        return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) &&
               (setting.dwFlags & HCF_HIGHCONTRASTON);
    }
};

#else

bool isHighContrastTheme(const QString &theme) {
    return theme.contains(u"HighContrast", Qt::CaseInsensitive);
}

// One GNOME setting, or nothing when gsettings is missing or does not answer at once.
QString gnomeSetting(const QString &schema, const QString &key) {
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty())
        return {};
    QProcess process;
    process.start(gsettings, {QStringLiteral("get"), schema, key});
    // A gsettings that does not finish within a second is killed and given a second more to end;
    // the setting then counts as not given.
    if (!process.waitForFinished(1000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

class SystemContrast final : public DesktopContrast {
public:
    bool highContrast() const override {
        // Asked once, when the first window is built; later windows follow the same answer.
        if (!on_)
            on_ = isHighContrastTheme(qEnvironmentVariable("GTK_THEME")) ||
                  gnomeSetting(QStringLiteral("org.gnome.desktop.a11y.interface"),
                               QStringLiteral("high-contrast")) == u"true" ||
                  isHighContrastTheme(gnomeSetting(QStringLiteral("org.gnome.desktop.interface"),
                                                   QStringLiteral("gtk-theme")));
        return *on_;
    }

private:
    // Mutable because highContrast is const but fills the cache on its first call.
    mutable std::optional<bool> on_;
};

#endif

} // namespace

std::unique_ptr<DesktopContrast> DesktopContrast::makeDefault() {
    return std::make_unique<SystemContrast>();
}

} // namespace accessibility

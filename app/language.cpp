#include "app/language.h"

#include "app/text.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <memory>

namespace app {
namespace {

struct Installed {
    Language language = Language::Italian;
    std::unique_ptr<QTranslator> own; // the program's texts
    std::unique_ptr<QTranslator> qt;  // Qt's own (the message box's button, the edit menu)
};

Installed &installed() {
    static Installed state;
    return state;
}

void uninstall(std::unique_ptr<QTranslator> &translator) {
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
    translator.reset();
}

} // namespace

std::optional<Language> languageFromCode(const QString &code) {
    const QString lower = code.toLower();
    if (lower == u"it")
        return Language::Italian;
    if (lower == u"de")
        return Language::German;
    if (lower == u"en")
        return Language::English;
    return std::nullopt;
}

QString languageCode(Language language) {
    switch (language) {
    case Language::German:
        return u"de"_qs;
    case Language::English:
        return u"en"_qs;
    case Language::Italian:
        break;
    }
    return u"it"_qs;
}

QLocale::Language localeLanguage(Language language) {
    switch (language) {
    case Language::German:
        return QLocale::German;
    case Language::English:
        return QLocale::English;
    case Language::Italian:
        break;
    }
    return QLocale::Italian;
}

Language languageFromPreferences(const QStringList &uiLanguages) {
    for (const QString &entry : uiLanguages) {
        // "de-Latn-AT", "de_AT.UTF-8": the language is what comes before the first separator.
        const qsizetype end = entry.indexOf(QRegularExpression(u"[-_.@]"_qs));
        if (const auto language = languageFromCode(end < 0 ? entry : entry.left(end)))
            return *language;
    }
    return Language::Italian;
}

Language chooseLanguage(const QString &override, const QStringList &uiLanguages) {
    if (const auto language = languageFromCode(override.trimmed()))
        return *language;
    return languageFromPreferences(uiLanguages);
}

Language desktopLanguage() {
    return chooseLanguage(qEnvironmentVariable("QUENDRA_LINGUA"), QLocale::system().uiLanguages());
}

bool useLanguage(Language language) {
    // Texts read from now on are translated again, whatever this call ends in.
    const struct Changed {
        ~Changed() { languageChanges.fetch_add(1, std::memory_order_release); }
    } changed;
    Installed &state = installed();
    uninstall(state.own);
    uninstall(state.qt);
    state.language = Language::Italian;
    const QString code = languageCode(language);
    if (language != Language::Italian) {
        auto own = std::make_unique<QTranslator>();
        if (!own->load(u":/i18n/quendra_"_qs + code) ||
            !QCoreApplication::installTranslator(own.get()))
            return false;
        state.own = std::move(own);
        state.language = language;
    }

    // Qt's translations are there when the system has them; without, Qt's few texts (a
    // question's Yes and No) stay English. Italian needs them too: the source texts are ours.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(u"qtbase_"_qs + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(qt.get()))
        state.qt = std::move(qt);
    return true;
}

Language currentLanguage() {
    return installed().language;
}

} // namespace app

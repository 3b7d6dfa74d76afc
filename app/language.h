#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The language the program speaks. Italian is its own: its texts are the sources, and it is what
// every unsupported setting gets. German and English come from the translations built into the
// program.
namespace app {

enum class Language { Italian, German, English };

// "it", "de" or "en", in any case; nothing for anything else.
std::optional<Language> languageFromCode(const QString &code);
QString languageCode(Language language);
// The same language as Qt names it, for what reads typed text (month names).
QLocale::Language localeLanguage(Language language);

// The first of the user's languages, most wanted first ("de-AT", "fr", "en-GB", "C"), that the
// program speaks; Italian when there is none.
Language languageFromPreferences(const QStringList &uiLanguages);

// An override ("it", "de", "en") wins over the preferences; one that names no language is ignored.
Language chooseLanguage(const QString &override, const QStringList &uiLanguages);

// The environment's choice: QUENDRA_LINGUA, else the desktop's languages (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG on Linux).
Language desktopLanguage();

// Makes the running application speak the language, replacing the one set before. Needs the
// QCoreApplication. False when the translation could not be loaded: the program then speaks
// Italian.
bool useLanguage(Language language);
Language currentLanguage();

} // namespace app

// The language choice, the translations built into the program, and their completeness.
#include "app/language.h"
#include "app/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using app::Language;
// Registering the enum as a metatype lets the data functions use Language as a column type and
// lets QFETCH read it back.
Q_DECLARE_METATYPE(app::Language)

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, so each test starts from Italian; textFollowsLanguage's
    // first comparison expects the untranslated Italian text and relies on this reset.
    void cleanup() { app::useLanguage(Language::Italian); }

    void preferences_data() {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<Language>("language");
        const auto row = [](const char *name, const char *list, Language language) {
            // SkipEmptyParts turns "" into an empty list rather than a list holding one empty
            // string; "de-IT,de-Latn-IT" becomes two entries.
            QTest::newRow(name) << QString::fromLatin1(list).split(u',', Qt::SkipEmptyParts)
                                << language;
        };
        row("nothing set (C)", "C", Language::Italian);
        row("empty", "", Language::Italian);
        row("Italian", "it-IT,it-Latn-IT,it", Language::Italian);
        row("German, Germany", "de-DE,de-Latn-DE,de", Language::German);
        // The region does not matter: de-IT and de-CH both give German.
        row("German, South Tyrol", "de-IT,de-Latn-IT", Language::German);
        row("German, Switzerland", "de-CH", Language::German);
        row("English, Britain", "en-GB,en-Latn-GB", Language::English);
        row("English, US", "en-US", Language::English);
        row("unsupported only", "fr-FR,fr-Latn-FR,fr", Language::Italian);
        // Entries the program cannot use are passed over until one it can: fr and fr-FR are
        // skipped, en gives English.
        row("unsupported, then English", "fr,fr-FR,en,en-US", Language::English);
        // Qt would fall through Italian (no file of its own) to German; the user put Italian first.
        row("Italian before German", "it,de", Language::Italian);
        row("German before Italian", "de,it", Language::German);
        // Only the part before "_" counts, so de_AT.UTF-8 still gives German.
        row("glibc notation", "de_AT.UTF-8", Language::German);
        row("upper case", "EN", Language::English);
        // A three-letter code like "deu" must not be read as German just because it starts with
        // "de".
        row("not a language prefix", "deu,eng", Language::Italian);
    }
    void preferences() {
        QFETCH(QStringList, uiLanguages);
        QFETCH(Language, language);
        QCOMPARE(app::languageFromPreferences(uiLanguages), language);
    }

    void override_data() {
        QTest::addColumn<QString>("override");
        QTest::addColumn<Language>("language");
        // With no override, the fixed desktop list {"de-DE"} used in override() decides, giving
        // German.
        QTest::newRow("unset: the desktop's") << QString() << Language::German;
        QTest::newRow("it beats the desktop") << u"it"_qs << Language::Italian;
        QTest::newRow("en") << u"en"_qs << Language::English;
        // The override is trimmed and compared in any case: " DE " gives German.
        QTest::newRow("any case, blanks") << u" DE "_qs << Language::German;
        QTest::newRow("unknown: the desktop's") << u"fr"_qs << Language::German;
        // Only a bare code works as an override; "en_GB" is ignored and the desktop's German
        // stays.
        QTest::newRow("a locale is no code") << u"en_GB"_qs << Language::German;
    }
    void override() {
        QFETCH(QString, override);
        QFETCH(Language, language);
        QCOMPARE(app::chooseLanguage(override, {u"de-DE"_qs}), language);
    }

    // The compiled translations are inside the program: no file beside it is needed.
    void translationsBuiltIn_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("compute");
        QTest::addColumn<QString>("code");
        // The source texts are Italian, so the Italian row expects "&Elabora" back unchanged.
        QTest::newRow("it") << Language::Italian << u"&Elabora"_qs << u"it"_qs;
        QTest::newRow("de") << Language::German << u"&Berechnen"_qs << u"de"_qs;
        QTest::newRow("en") << Language::English << u"C&ompute"_qs << u"en"_qs;
    }
    void translationsBuiltIn() {
        QFETCH(Language, language);
        QFETCH(QString, compute);
        QFETCH(QString, code);
        QVERIFY(app::useLanguage(language));
        QCOMPARE(app::currentLanguage(), language);
        QCOMPARE(QCoreApplication::translate("Form1", "&Elabora"), compute);
        // Qt's own buttons speak the same language, Italian included, where the system has
        // Qt's translations (a question's "Yes" would otherwise stay English).
        QTranslator qt;
        // The skip comes after the program's own translation has been checked, so only the Qt part
        // goes unchecked when qtbase_<code> is missing from Qt's translations folder.
        if (!qt.load(u"qtbase_"_qs + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QSKIP("Qt's translations are not installed");
        // If Qt's file has no entry, translate returns an empty string and the untranslated "&Yes"
        // is expected instead.
        const QString yes = qt.translate("QPlatformTheme", "&Yes");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"),
                 yes.isEmpty() ? u"&Yes"_qs : yes);
        // For Italian and German, the text must actually change; this catches a Qt translator that
        // was never installed. English may stay "&Yes".
        QVERIFY(language == Language::English ||
                QCoreApplication::translate("QPlatformTheme", "&Yes") != u"&Yes");
    }

    // Switching replaces the translation: nothing of the earlier language is left behind.
    void switchingBack() {
        QVERIFY(app::useLanguage(Language::German));
        QVERIFY(app::useLanguage(Language::English));
        // After German then English, the English text shows, so the German translation no longer
        // answers.
        QCOMPARE(QCoreApplication::translate("printing", "Impossibile stampare."),
                 u"Unable to print."_qs);
        QVERIFY(app::useLanguage(Language::Italian));
        // Italian has no translation of its own here: the source text comes back only if the
        // English translator was removed.
        QCOMPARE(QCoreApplication::translate("printing", "Impossibile stampare."),
                 u"Impossibile stampare."_qs);
        QCOMPARE(app::currentLanguage(), Language::Italian);
    }

    // A fixed text is kept translated between uses, and read again in each new language.
    void textFollowsLanguage() {
        // Static, so one object lives through every switch; each toString must read the
        // translation anew, not return what it held from before.
        static const app::Text text{"Data di nascita non valida."};
        const auto translated = [] {
            return QCoreApplication::translate("message", "Data di nascita non valida.");
        };
        QCOMPARE(text.toString(), u"Data di nascita non valida."_qs);
        // German comes twice, with Italian between, so a value kept from the first German use
        // could not pass the last check.
        for (const Language language :
             {Language::German, Language::English, Language::Italian, Language::German}) {
            QVERIFY(app::useLanguage(language));
            QCOMPARE(text.toString(), translated());
        }
        // The loop ends on German, which must differ from the Italian source.
        QVERIFY(text.toString() != u"Data di nascita non valida."_qs);
    }

    // Every text of the program has a finished translation in both files, as the program's
    // sources stand now: lupdate brings a copy of each file up to date (a text added to the
    // code without a translation appears there as unfinished), lrelease counts.
    void everyTextTranslated_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("de") << u"quendra_de.ts"_qs;
        QTest::newRow("en") << u"quendra_en.ts"_qs;
    }
    void everyTextTranslated() {
        QFETCH(QString, file);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // lupdate rewrites the file it is given, so it works on a copy in a temporary folder and
        // the source tree stays untouched.
        const QString copy = dir.filePath(file);
        QVERIFY(QFile::copy(QStringLiteral(QUENDRA_SOURCE_DIR "/translations/") + file, copy));

        // -no-obsolete drops entries whose text is gone from the code, so only current texts are
        // counted; -locations none keeps line references out of the copy.
        QStringList update{u"-silent"_qs,     u"-I"_qs,   QStringLiteral(QUENDRA_SOURCE_DIR),
                           u"-locations"_qs,  u"none"_qs, u"-no-obsolete"_qs,
                           u"-extensions"_qs, u"cpp,h"_qs};
        // QUENDRA_TEXT_DIRS is a comma-separated list of folders under the source folder, each
        // passed to lupdate to scan.
        for (const QString &folder : QStringLiteral(QUENDRA_TEXT_DIRS).split(u','))
            update << QStringLiteral(QUENDRA_SOURCE_DIR "/") + folder;
        update << u"-ts"_qs << copy;
        const auto [updated, output] = runTool(QStringLiteral(QUENDRA_LUPDATE), update);
        QVERIFY2(updated == 0, qPrintable(output));

        const auto [status, report] = runTool(QStringLiteral(QUENDRA_LRELEASE),
                                              {copy, u"-qm"_qs, dir.filePath(u"out.qm"_qs)});
        QCOMPARE(status, 0);
        // For "Generated 120 translation(s) (120 finished and 0 unfinished)", capture 1 is 120 and
        // capture 3 is 0.
        const QRegularExpressionMatch counts =
            QRegularExpression(u"Generated (\\d+) translation\\(s\\) \\((\\d+) finished and "
                               "(\\d+) unfinished\\)"_qs)
                .match(report);
        QVERIFY2(counts.hasMatch(), qPrintable(report));
        // Requiring more than zero keeps an empty or unread file from passing as complete.
        QVERIFY2(counts.captured(1).toInt() > 0, qPrintable(report));
        QVERIFY2(counts.captured(3) == u"0", qPrintable(report + unfinished(copy)));
        // Any mention of "untranslated" in lrelease's report also fails, with the unfinished
        // sources listed.
        QVERIFY2(!report.contains(u"untranslated"_qs), qPrintable(report + unfinished(copy)));
    }

private:
    static std::pair<int, QString> runTool(const QString &program, const QStringList &arguments) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // Waits up to 120000 ms. A timeout or a crash returns -1 with a message, which fails the
        // caller's zero-status check.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return {-1, program + u" did not run"_qs};
        // Output and errors were merged into one channel, so the text holds both for the failure
        // message.
        return {process.exitCode(), QString::fromUtf8(process.readAll())};
    }

    // The sources still waiting for a translation, for the failure message.
    static QString unfinished(const QString &ts) {
        QFile file(ts);
        // An unreadable file adds nothing; the failure message is then just the report.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(file.readAll());
        QString list;
        static const QRegularExpression message(
            u"<source>([^<]*)</source>\\s*<translation type=\"unfinished\""_qs);
        for (auto it = message.globalMatch(text); it.hasNext();)
            list += u"\n  unfinished: "_qs + it.next().captured(1);
        return list;
    }
};

// A QCoreApplication without a GUI is enough, since only translators are used here.
QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"

/*
 * Turns the program's arguments into a CommandLine and supplies the two help texts.
 * parseCommandLine makes a single pass over the arguments. Arguments that are not options,
 * including a lone "-" and everything after "--", are collected as values in order, while options
 * set the mode, the paths, the sheet and the language. Only the first fault found is kept in
 * error, and later ones never overwrite it. After the pass, --help wins over any fault and a fault
 * wins over --version; only then are --out, --foglio and the number of values checked against the
 * chosen mode.
 */
#include "cli/command_line.h"

#include <QCoreApplication>

namespace cli {

// Single is the mode when no mode option is given, so five bare values ask for one code. Example:
// {"--batch", "--out=x.csv", "a.csv"} gives mode Batch, outPath "x.csv" and values {"a.csv"}.
CommandLine parseCommandLine(const QStringList &arguments) {
    CommandLine command;
    bool modeGiven = false;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    // Two different mode options are a fault, named by the later one, while repeating the same
    // option is not. The mode still switches to the later option, but the fault makes the parse
    // return before the mode is checked against the values.
    const auto setMode = [&](CommandLine::Mode mode, const QString &option) {
        if (modeGiven && command.mode != mode && command.error.isEmpty())
            command.error = QCoreApplication::translate(
                                "message", "l'opzione %1 non si può usare insieme a un'altra forma")
                                .arg(option);
        command.mode = mode;
        modeGiven = true;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // A lone "-" is kept as a value, not treated as an option.
        const bool option = !optionsEnded && argument.startsWith(u'-') && argument != u"-";
        if (!option) {
            command.values << argument;
            continue;
        }
        // After "--" every argument is a value, even one beginning with '-'.
        if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"--help" || argument == u"-h") {
            help = true;
        } else if (argument == u"--version") {
            version = true;
        } else if (argument == u"--batch") {
            setMode(CommandLine::Mode::Batch, argument);
        } else if (argument == u"--check") {
            setMode(CommandLine::Mode::Check, argument);
        } else if (argument == u"--decode") {
            setMode(CommandLine::Mode::Decode, argument);
        } else if (argument == u"--register" || argument.startsWith(u"--register="_qs)) {
            // The value is either attached after "=", where mid(11) drops the 11 characters of
            // "--register=", or it is the next argument. The next argument is taken whatever it
            // starts with, so "--register --batch" makes "--batch" the path. An empty attached
            // value or a missing next argument leaves the path empty, which gives the fault.
            if (argument != u"--register")
                command.registerPath = argument.mid(11);
            else if (i + 1 < arguments.size())
                command.registerPath = arguments[++i];
            else
                command.registerPath.clear();
            if (command.registerPath.isEmpty() && command.error.isEmpty())
                command.error =
                    QCoreApplication::translate("message", "manca il file dopo --register");
        } else if (argument == u"--out" || argument.startsWith(u"--out="_qs)) {
            // Same scheme as --register: "--out=" is 6 characters long, so "--out=x.csv" gives
            // "x.csv".
            if (argument != u"--out")
                command.outPath = argument.mid(6);
            else if (i + 1 < arguments.size())
                command.outPath = arguments[++i];
            else
                command.outPath.clear();
            if (command.outPath.isEmpty() && command.error.isEmpty())
                command.error = QCoreApplication::translate("message", "manca il file dopo --out");
        } else if (argument == u"--foglio" || argument.startsWith(u"--foglio="_qs)) {
            // "--foglio=" is 9 characters long. The sheet is kept as text here, whether it is a
            // number or a name.
            if (argument != u"--foglio")
                command.sheet = argument.mid(9);
            else if (i + 1 < arguments.size())
                command.sheet = arguments[++i];
            else
                command.sheet.clear();
            if (command.sheet.isEmpty() && command.error.isEmpty())
                command.error =
                    QCoreApplication::translate("message", "manca il foglio dopo --foglio");
        } else if (argument == u"--lingua" || argument.startsWith(u"--lingua="_qs)) {
            // Only "--lingua" (8 characters) and arguments beginning with "--lingua=" reach this
            // branch. So any longer argument carries "=", and its value starts at position 9.
            const bool attached = argument.size() > 8;
            if (!attached && i + 1 >= arguments.size()) {
                if (command.error.isEmpty())
                    command.error =
                        QCoreApplication::translate("message", "manca la lingua dopo --lingua");
                // A missing value consumes no further argument; the loop simply moves on.
                continue;
            }
            const QString code = attached ? argument.mid(9) : arguments[++i];
            // A code that yields no language sets the fault. A later valid --lingua replaces the
            // language, but the first fault stays.
            command.language = app::languageFromCode(code);
            if (!command.language && command.error.isEmpty())
                command.error =
                    QCoreApplication::translate("message", "--lingua vuole it, de o en");
        } else if (command.error.isEmpty()) {
            command.error =
                QCoreApplication::translate("message", "opzione sconosciuta: %1").arg(argument);
        }
    }

    // Help is chosen even when faults or other modes were given. The fault is cleared, so the
    // caller sees Help rather than an error.
    if (help) {
        command.mode = CommandLine::Mode::Help;
        command.error.clear();
        return command;
    }
    if (!command.error.isEmpty())
        return command;
    // --version is honoured only on an otherwise correct line; with --help as well, help wins.
    if (version) {
        command.mode = CommandLine::Mode::Version;
        return command;
    }

    const qsizetype count = command.values.size();
    // These checks need the final mode, so they run after the loop. This way "--out x.csv --batch"
    // is accepted in either order.
    if (!command.outPath.isEmpty() && command.mode != CommandLine::Mode::Batch) {
        command.error = QCoreApplication::translate("message", "--out vale solo con --batch");
        return command;
    }
    if (!command.sheet.isEmpty() && command.mode != CommandLine::Mode::Batch) {
        command.error = QCoreApplication::translate("message", "--foglio vale solo con --batch");
        return command;
    }
    // Batch takes no value (standard input) or one file, Check one or more codes, Decode exactly
    // one, and Single exactly five.
    switch (command.mode) {
    case CommandLine::Mode::Single:
        // No values at all gets its own message, distinct from a wrong count.
        if (count == 0)
            command.error = QCoreApplication::translate("message", "mancano i dati della persona");
        else if (count != 5)
            command.error =
                QCoreApplication::translate(
                    "message", "servono 5 argomenti (cognome nome data sesso luogo), ricevuti %1")
                    .arg(count);
        break;
    case CommandLine::Mode::Batch:
        if (count > 1)
            command.error = QCoreApplication::translate("message", "--batch legge un solo file");
        break;
    case CommandLine::Mode::Check:
        if (count == 0)
            command.error =
                QCoreApplication::translate("message", "--check vuole almeno un codice");
        break;
    case CommandLine::Mode::Decode:
        if (count != 1)
            command.error = QCoreApplication::translate("message", "--decode vuole un solo codice");
        break;
    case CommandLine::Mode::Help:
    case CommandLine::Mode::Version:
        break;
    }
    return command;
}

// The whole text is one translation source looked up as it stands. A translation made for earlier
// wording stops matching after any edit, and this Italian text is then returned instead.
QString helpText() {
    return QCoreApplication::translate(
        "message",
        "Uso:\n"
        "  quendra-cf [--register FILE] COGNOME NOME DATA SESSO LUOGO\n"
        "  quendra-cf [--register FILE] --batch [FILE]\n"
        "  quendra-cf [--register FILE] --check CODICE...\n"
        "  quendra-cf [--register FILE] --decode CODICE\n"
        "  quendra-cf --help | --version\n"
        "  ogni forma accetta anche --lingua it|de|en\n"
        "\n"
        "Calcola il codice fiscale di una persona e lo scrive seguito da un a capo:\n"
        "  quendra-cf Pavoretti Gianfranco 07/09/1975 M Roma\n"
        "  quendra-cf \"De Luca\" \"Anna Maria\" 31/12/2001 F \"Castro (LE)\"\n"
        "  DATA     giorno, mese, anno: 07/09/1975, 7-9-75, 7 settembre 1975, 1975-09-07\n"
        "  SESSO    M o F\n"
        "  LUOGO    il comune o lo stato di nascita, scritto per intero come nel registro\n"
        "           (maiuscole e minuscole indifferenti, accenti come Forlì o FORLI');\n"
        "           per i comuni omonimi va aggiunta la provincia: \"Castro (LE)\";\n"
        "           oppure il codice catastale: H501\n"
        "           Vale il codice che il comune aveva alla data di nascita (Montalcino:\n"
        "           F402 fino al 2016, M378 dal 2017); un comune che quel giorno non\n"
        "           esisteva è rifiutato, con la data in cui fu istituito o cessò.\n"
        "\n"
        "--batch [FILE]\n"
        "  Legge dal FILE (o dallo standard input) righe cognome;nome;data;sesso;luogo\n"
        "  e scrive ogni riga con il codice come campo in più. Legge i file salvati da\n"
        "  Excel come CSV, CSV UTF-8 o Testo Unicode: UTF-8, UTF-16 con BOM o\n"
        "  Windows-1252, campi tra virgolette, separatore \";\" (o tabulazione o \",\"\n"
        "  quando la prima riga ha cinque campi con quello); ogni riga torna con la sua\n"
        "  codifica, il suo separatore e il suo fine riga. Una prima riga\n"
        "  cognome;nome;data;sesso;luogo è l'intestazione e riceve \"codice\".\n"
        "  Una riga errata riceve un codice vuoto; l'errore va sullo standard error\n"
        "  con il numero di riga, e le altre righe proseguono. Da una pipe ogni riga\n"
        "  ha la sua risposta appena letta.\n"
        "  quendra-cf --batch persone.csv > codici.csv\n"
        "\n"
        "--check CODICE...\n"
        "  Dice di ogni codice se è valido e, se non lo è, che cosa è errato;\n"
        "  riconosce i codici omocodici (lettere L M N P Q R S T U V al posto delle cifre).\n"
        "  Un codice catastale che il registro non conosce, o che non era valido alla\n"
        "  data di nascita, rende il codice non valido.\n"
        "  quendra-cf --check PVRGFR75P07H501A PVRGFR75P07H50MS\n"
        "\n"
        "--decode CODICE\n"
        "  Scrive che cosa dice il codice: data di nascita (per l'anno a due cifre la data\n"
        "  più recente non futura), sesso, luogo di nascita con il nome e la provincia\n"
        "  che aveva a quella data (e il nome nell'altra lingua: BOLZANO / BOZEN).\n"
        "  quendra-cf --decode PVRGFR75P07H501A\n"
        "\n"
        "--register FILE\n"
        "  Il registro dei comuni da usare; senza, Comuni.mdb accanto al programma.\n"
        "\n"
        "--lingua it|de|en\n"
        "  La lingua dei messaggi (italiano, tedesco, inglese); senza, quella del desktop\n"
        "  (QUENDRA_LINGUA, poi LANGUAGE, LC_ALL, LC_MESSAGES, LANG), italiano se non è\n"
        "  né tedesco né inglese.\n"
        "\n"
        "Stato di uscita: 0 tutto corretto; 1 dati, righe o codici non validi;\n"
        "2 riga di comando errata, file o registro non leggibile.\n");
}

// This is a separate translation source from helpText, so the two are translated and edited
// independently.
QString sheetHelpText() {
    return QCoreApplication::translate(
        "message",
        "--batch FILE --out USCITA [--foglio N|NOME]\n"
        "  Un elenco in un foglio Excel (.xlsx) o LibreOffice (.ods), il primo foglio o\n"
        "  quello dato con --foglio (il numero, 1 il primo, o il nome), o in\n"
        "  un CSV: le colonne si riconoscono dall'intestazione, cercata nelle prime\n"
        "  righe, in italiano, tedesco o inglese (Cognome, Nome, Data di nascita, Sesso,\n"
        "  Luogo di nascita, Provincia, Codice fiscale), la colonna dei codici anche\n"
        "  dal contenuto; senza intestazione, le cinque colonne in ordine. USCITA è\n"
        "  lo stesso file, nello stesso formato, con due colonne in più: \"Codice\n"
        "  fiscale (Quendra)\" e \"Esito (Quendra)\" (calcolato, corretto, corretto\n"
        "  (omocodia), o DA CONTROLLARE con il motivo: il codice nel file è verificato),\n"
        "  riscritte al loro posto in un file già salvato così. Le righe senza cognome,\n"
        "  nome e data (totali, note) sono saltate. Le righe da controllare, quelle\n"
        "  della stessa persona e il riepilogo vanno sullo standard error.\n"
        "  quendra-cf --batch classe.xlsx --out classe-codici.xlsx\n"
        "  quendra-cf --batch scuola.ods --foglio Iscritti --out scuola-codici.ods\n");
}

} // namespace cli

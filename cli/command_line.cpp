#include "cli/command_line.h"

namespace cli {

CommandLine parseCommandLine(const QStringList &arguments) {
    CommandLine command;
    bool modeGiven = false;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    const auto setMode = [&](CommandLine::Mode mode, const QString &option) {
        if (modeGiven && command.mode != mode && command.error.isEmpty())
            command.error =
                u"l'opzione %1 non si può usare insieme a un'altra forma"_qs.arg(option);
        command.mode = mode;
        modeGiven = true;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const bool option = !optionsEnded && argument.startsWith(u'-') && argument != u"-";
        if (!option) {
            command.values << argument;
            continue;
        }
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
            if (argument != u"--register")
                command.registerPath = argument.mid(11);
            else if (i + 1 < arguments.size())
                command.registerPath = arguments[++i];
            else
                command.registerPath.clear();
            if (command.registerPath.isEmpty() && command.error.isEmpty())
                command.error = u"manca il file dopo --register"_qs;
        } else if (command.error.isEmpty()) {
            command.error = u"opzione sconosciuta: %1"_qs.arg(argument);
        }
    }

    if (help) {
        command.mode = CommandLine::Mode::Help;
        command.error.clear();
        return command;
    }
    if (!command.error.isEmpty())
        return command;
    if (version) {
        command.mode = CommandLine::Mode::Version;
        return command;
    }

    const qsizetype count = command.values.size();
    switch (command.mode) {
    case CommandLine::Mode::Single:
        if (count == 0)
            command.error = u"mancano i dati della persona"_qs;
        else if (count != 5)
            command.error =
                u"servono 5 argomenti (cognome nome data sesso luogo), ricevuti %1"_qs.arg(count);
        break;
    case CommandLine::Mode::Batch:
        if (count > 1)
            command.error = u"--batch legge un solo file"_qs;
        break;
    case CommandLine::Mode::Check:
        if (count == 0)
            command.error = u"--check vuole almeno un codice"_qs;
        break;
    case CommandLine::Mode::Decode:
        if (count != 1)
            command.error = u"--decode vuole un solo codice"_qs;
        break;
    case CommandLine::Mode::Help:
    case CommandLine::Mode::Version:
        break;
    }
    return command;
}

QString helpText() {
    return u"Uso:\n"
           u"  quendra-cf [--register FILE] COGNOME NOME DATA SESSO LUOGO\n"
           u"  quendra-cf [--register FILE] --batch [FILE]\n"
           u"  quendra-cf [--register FILE] --check CODICE...\n"
           u"  quendra-cf [--register FILE] --decode CODICE\n"
           u"  quendra-cf --help | --version\n"
           u"\n"
           u"Calcola il codice fiscale di una persona e lo scrive seguito da un a capo:\n"
           u"  quendra-cf Pavoretti Gianfranco 07/09/1975 M Roma\n"
           u"  quendra-cf \"De Luca\" \"Anna Maria\" 31/12/2001 F \"Castro (LE)\"\n"
           u"  DATA     giorno, mese, anno: 07/09/1975, 7-9-75, 7 settembre 1975, 1975-09-07\n"
           u"  SESSO    M o F\n"
           u"  LUOGO    il comune o lo stato di nascita, scritto per intero come nel registro\n"
           u"           (maiuscole e minuscole indifferenti, accenti come Forlì o FORLI');\n"
           u"           per i comuni omonimi va aggiunta la provincia: \"Castro (LE)\";\n"
           u"           oppure il codice catastale: H501\n"
           u"           Vale il codice che il comune aveva alla data di nascita (Montalcino:\n"
           u"           F402 fino al 2016, M378 dal 2017); un comune che quel giorno non\n"
           u"           esisteva è rifiutato, con la data in cui fu istituito o cessò.\n"
           u"\n"
           u"--batch [FILE]\n"
           u"  Legge dal FILE (o dallo standard input) righe cognome;nome;data;sesso;luogo\n"
           u"  e scrive ogni riga con il codice come campo in più. Legge i file salvati da\n"
           u"  Excel come CSV, CSV UTF-8 o Testo Unicode: UTF-8, UTF-16 con BOM o\n"
           u"  Windows-1252, campi tra virgolette, separatore \";\" (o tabulazione o \",\"\n"
           u"  quando la prima riga ha cinque campi con quello); ogni riga torna con la sua\n"
           u"  codifica, il suo separatore e il suo fine riga. Una prima riga\n"
           u"  cognome;nome;data;sesso;luogo è l'intestazione e riceve \"codice\".\n"
           u"  Una riga errata riceve un codice vuoto; l'errore va sullo standard error\n"
           u"  con il numero di riga, e le altre righe proseguono. Da una pipe ogni riga\n"
           u"  ha la sua risposta appena letta.\n"
           u"  quendra-cf --batch persone.csv > codici.csv\n"
           u"\n"
           u"--check CODICE...\n"
           u"  Dice di ogni codice se è valido e, se non lo è, che cosa è errato;\n"
           u"  riconosce i codici omocodici (lettere L M N P Q R S T U V al posto delle cifre).\n"
           u"  Un codice catastale che il registro non conosce, o che non era valido alla\n"
           u"  data di nascita, rende il codice non valido.\n"
           u"  quendra-cf --check PVRGFR75P07H501A PVRGFR75P07H50MS\n"
           u"\n"
           u"--decode CODICE\n"
           u"  Scrive che cosa dice il codice: data di nascita (per l'anno a due cifre la data\n"
           u"  più recente non futura), sesso, luogo di nascita con il nome e la provincia\n"
           u"  che aveva a quella data (e il nome nell'altra lingua: BOLZANO / BOZEN).\n"
           u"  quendra-cf --decode PVRGFR75P07H501A\n"
           u"\n"
           u"--register FILE\n"
           u"  Il registro dei comuni da usare; senza, Comuni.mdb accanto al programma.\n"
           u"\n"
           u"Stato di uscita: 0 tutto corretto; 1 dati, righe o codici non validi;\n"
           u"2 riga di comando errata, file o registro non leggibile.\n"_qs;
}

} // namespace cli

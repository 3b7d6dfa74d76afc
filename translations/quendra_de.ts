<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="it">
<context>
    <name>Form1</name>
    <message>
        <source>Codice Fiscale  </source>
        <translation>Steuernummer  </translation>
    </message>
    <message>
        <source>Cognome  </source>
        <translation>Nachname  </translation>
    </message>
    <message>
        <source>Nome  </source>
        <translation>Vorname  </translation>
    </message>
    <message>
        <source>Sesso  </source>
        <translation>Geschl.  </translation>
    </message>
    <message>
        <source>Data di nascita  </source>
        <translation>Geburtsdatum  </translation>
    </message>
    <message>
        <source>Luogo di nascita  </source>
        <translation>Geburtsort  </translation>
    </message>
    <message>
        <source>Fai clic per scrivere all&apos;autore</source>
        <translation>Klicken, um dem Autor zu schreiben</translation>
    </message>
    <message>
        <source>Informazioni su...</source>
        <translation>Über Quendra...</translation>
    </message>
    <message>
        <source>&amp;Elabora</source>
        <translation>&amp;Berechnen</translation>
    </message>
    <message>
        <source>&amp;Stampa</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>&amp;Chiudi</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Aggiornato al %1 %2 %3</source>
        <translation>Stand: %1. %2 %3</translation>
    </message>
    <message>
        <source>Giorno, mese e anno, per esempio 05/03/1980</source>
        <translation>Tag, Monat und Jahr, zum Beispiel 05/03/1980</translation>
    </message>
    <message>
        <source>Si completa dal registro dei comuni mentre si scrive</source>
        <translation>Wird beim Tippen aus dem Gemeindeverzeichnis ergänzt</translation>
    </message>
    <message>
        <source>Calcola il codice fiscale</source>
        <translation>Berechnet die Steuernummer</translation>
    </message>
    <message>
        <source>M o F</source>
        <translation>M oder W (auch F)</translation>
    </message>
    <message>
        <source>Provincia</source>
        <translation>Provinz</translation>
    </message>
    <message>
        <source>Codice catastale</source>
        <translation>Katastercode</translation>
    </message>
    <message>
        <source>Stampa la tessera</source>
        <translation>Druckt die Karte</translation>
    </message>
    <message>
        <source>Chiude il programma</source>
        <translation>Beendet das Programm</translation>
    </message>
    <message>
        <source>Codice fiscale: %1</source>
        <translation>Steuernummer: %1</translation>
    </message>
    <message>
        <source>Data non valida</source>
        <translation>Datum ungültig</translation>
    </message>
    <message>
        <source>Provincia %1, codice catastale %2</source>
        <translation>Provinz %1, Katastercode %2</translation>
    </message>
    <message>
        <source>%1, provincia %2, codice catastale %3</source>
        <translation>%1, Provinz %2, Katastercode %3</translation>
    </message>
    <message>
        <source>%1 comuni possibili: freccia giù per sceglierne uno</source>
        <translation>%1 mögliche Gemeinden: Pfeil nach unten, um eine zu wählen</translation>
    </message>
    <message>
        <source>Comuni possibili</source>
        <translation>Mögliche Gemeinden</translation>
    </message>
</context>
<context>
    <name>ListWindow</name>
    <message>
        <source>Apri un elenco</source>
        <translation>Liste öffnen</translation>
    </message>
    <message>
        <source>Elenchi (*.xlsx *.ods *.csv *.txt);;Tutti i file (*)</source>
        <translation>Listen (*.xlsx *.ods *.csv *.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Quendra - Elenchi</source>
        <translation>Quendra - Listen</translation>
    </message>
    <message>
        <source>Le celle modificate non sono state salvate e andranno perse. Continuare?</source>
        <translation>Die geänderten Zellen wurden nicht gespeichert und gehen verloren. Fortfahren?</translation>
    </message>
</context>
<context>
    <name>about</name>
    <message>
        <source>Le informazioni sul sistema non sono disponibili in questa fase</source>
        <translation>Die Systeminformationen sind derzeit nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>files</name>
    <message>
        <source>è un collegamento simbolico di un altro utente</source>
        <translation>es ist ein symbolischer Link eines anderen Benutzers</translation>
    </message>
    <message>
        <source>non è un file normale (una cartella, una pipe o un dispositivo)</source>
        <translation>es ist keine normale Datei (ein Ordner, eine Pipe oder ein Gerät)</translation>
    </message>
</context>
<context>
    <name>frmInformazioniSu</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Per aggiornamenti disponibili:</source>
        <translation>Aktualisierungen:</translation>
    </message>
    <message>
        <source>Scrivi a %1</source>
        <translation>An %1 schreiben</translation>
    </message>
    <message>
        <source>Per informazioni:</source>
        <translation>Kontakt:</translation>
    </message>
    <message>
        <source>    Thanks to  Luca Rossi, Sara Verdi,<byte value="xd"/>
Paolo Neri, Anna Gialli, Marco Azzurri.</source>
        <translation>    Dank an  Luca Rossi, Sara Verdi,<byte value="xd"/>
Paolo Neri, Anna Gialli, Marco Azzurri.</translation>
    </message>
    <message>
        <source> Informazioni su %1</source>
        <translation> Über %1</translation>
    </message>
    <message>
        <source>Vers. %1</source>
        <translation>Vers. %1</translation>
    </message>
</context>
<context>
    <name>links</name>
    <message>
        <source>Fai clic per visitare il sito</source>
        <translation>Klicken, um die Website zu besuchen</translation>
    </message>
</context>
<context>
    <name>list_window::ListModel</name>
    <message>
        <source>saltata: né cognome, né nome, né data</source>
        <translation>übersprungen: weder Nachname noch Vorname noch Datum</translation>
    </message>
    <message>
        <source>Codice fiscale (Quendra)</source>
        <translation>Steuernummer (Quendra)</translation>
    </message>
    <message>
        <source>Esito (Quendra)</source>
        <translation>Ergebnis (Quendra)</translation>
    </message>
</context>
<context>
    <name>list_window::ListWindow</name>
    <message>
        <source>&amp;Apri...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Salva...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>&amp;Esporta problemi...</source>
        <translation>&amp;Probleme exportieren...</translation>
    </message>
    <message>
        <source>solo da &amp;controllare</source>
        <translation>nur &amp;zu prüfende</translation>
    </message>
    <message>
        <source>A&amp;nnulla</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <source>Quendra - Elenchi</source>
        <translation>Quendra - Listen</translation>
    </message>
    <message>
        <source>Elenco</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Apri un elenco</source>
        <translation>Liste öffnen</translation>
    </message>
    <message>
        <source>Salva l&apos;elenco con i codici</source>
        <translation>Liste mit den Codes speichern</translation>
    </message>
    <message>
        <source>Esporta le righe da controllare</source>
        <translation>Die zu prüfenden Zeilen exportieren</translation>
    </message>
    <message>
        <source>Mostra solo le righe da controllare</source>
        <translation>Nur die zu prüfenden Zeilen zeigen</translation>
    </message>
    <message>
        <source>Colonne da indicare</source>
        <translation>Anzugebende Spalten</translation>
    </message>
    <message>
        <source>Trascinare qui un elenco (.xlsx, .ods, .csv):
ogni codice fiscale sarà calcolato o verificato.</source>
        <translation>Eine Liste hierher ziehen (.xlsx, .ods, .csv):
jede Steuernummer wird berechnet oder geprüft.</translation>
    </message>
    <message>
        <source>Avanzamento</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Righe elaborate</source>
        <translation>Bearbeitete Zeilen</translation>
    </message>
    <message>
        <source>Annulla il lavoro in corso</source>
        <translation>Laufende Arbeit abbrechen</translation>
    </message>
    <message>
        <source>Lettura di %1...</source>
        <translation>%1 wird gelesen...</translation>
    </message>
    <message>
        <source>Annullato: nessun file è stato scritto.</source>
        <translation>Abgebrochen: keine Datei wurde geschrieben.</translation>
    </message>
    <message>
        <source>Annullato: righe non calcolate.</source>
        <translation>Abgebrochen: Zeilen nicht berechnet.</translation>
    </message>
    <message>
        <source>Colonne non trovate, indicarle:</source>
        <translation>Spalten nicht gefunden, bitte angeben:</translation>
    </message>
    <message>
        <source>Colonna per %1</source>
        <translation>Spalte für %1</translation>
    </message>
    <message>
        <source>(scegliere)</source>
        <translation>(auswählen)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>CSV (*.csv *.txt)</source>
        <translation>CSV (*.csv *.txt)</translation>
    </message>
    <message>
        <source>Excel (*.xlsx)</source>
        <translation>Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>LibreOffice (*.ods)</source>
        <translation>LibreOffice (*.ods)</translation>
    </message>
    <message>
        <source>Esporta problemi</source>
        <translation>Probleme exportieren</translation>
    </message>
    <message>
        <source>Salva l&apos;elenco</source>
        <translation>Liste speichern</translation>
    </message>
    <message>
        <source>Salvato in %1.</source>
        <translation>Gespeichert in %1.</translation>
    </message>
    <message>
        <source>lettura</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>%1 righe su %2</source>
        <translation>%1 Zeilen von %2</translation>
    </message>
    <message>
        <source>scrittura</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Apri &amp;un elenco...</source>
        <translation>&amp;Liste öffnen...</translation>
    </message>
    <message>
        <source>%1 righe: %2 calcolati, %3 corretti, %4 corretti per omocodia, %5 DA CONTROLLARE (%6 con avviso)</source>
        <translation>%1 Zeilen: %2 berechnet, %3 richtig, %4 richtig bis auf Omocodia, %5 ZU PRÜFEN (%6 mit Hinweis)</translation>
    </message>
    <message>
        <source>&amp;Foglio:</source>
        <translation>Bla&amp;tt:</translation>
    </message>
    <message>
        <source>Foglio dell&apos;elenco</source>
        <translation>Blatt der Liste</translation>
    </message>
    <message>
        <source>C&amp;olonne</source>
        <translation>Spa&amp;lten</translation>
    </message>
    <message>
        <source>Mostra le colonne dell&apos;elenco</source>
        <translation>Die Spalten der Liste zeigen</translation>
    </message>
    <message>
        <source>La colonna %1 contiene codici fiscali: indicare la colonna del codice fiscale, o &quot;(nessuna)&quot; per calcolare i codici senza confrontarli.</source>
        <translation>Die Spalte %1 enthält Steuernummern: die Spalte der Steuernummer angeben, oder &quot;(keine)&quot;, um die Nummern ohne Vergleich zu berechnen.</translation>
    </message>
    <message>
        <source>Colonne dell&apos;elenco:</source>
        <translation>Spalten der Liste:</translation>
    </message>
    <message>
        <source>(nessuna)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>; %1 righe della stessa persona di un&apos;altra</source>
        <translation>; %1 Zeilen derselben Person wie eine andere</translation>
    </message>
    <message>
        <source>; %1 righe saltate (né cognome, né nome, né data)</source>
        <translation>; %1 Zeilen übersprungen (weder Nachname noch Vorname noch Datum)</translation>
    </message>
    <message>
        <source>Nessun codice calcolato: indicare le colonne.</source>
        <translation>Keine Nummer berechnet: die Spalten angeben.</translation>
    </message>
</context>
<context>
    <name>lists</name>
    <message>
        <source>Cognome</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Data di nascita</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message>
        <source>Sesso</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>Luogo di nascita</source>
        <translation>Geburtsort</translation>
    </message>
    <message>
        <source>Provincia</source>
        <translation>Provinz</translation>
    </message>
    <message>
        <source>Codice fiscale</source>
        <translation>Steuernummer</translation>
    </message>
    <message>
        <source>Il file non è testo UTF-16 valido.</source>
        <translation>Die Datei ist kein gültiger UTF-16-Text.</translation>
    </message>
    <message>
        <source>Il file non è testo UTF-8 valido.</source>
        <translation>Die Datei ist kein gültiger UTF-8-Text.</translation>
    </message>
    <message>
        <source>Annullato.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>Formato non riconosciuto: si aprono file .csv, .txt, .xlsx e .ods.</source>
        <translation>Unbekanntes Format: geöffnet werden .csv-, .txt-, .xlsx- und .ods-Dateien.</translation>
    </message>
    <message>
        <source>Impossibile aprire %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Impossibile leggere %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Impossibile scrivere %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>lettere del cognome</source>
        <translation>Buchstaben des Nachnamens</translation>
    </message>
    <message>
        <source>lettere del nome</source>
        <translation>Buchstaben des Vornamens</translation>
    </message>
    <message>
        <source>data/sesso</source>
        <translation>Datum/Geschlecht</translation>
    </message>
    <message>
        <source>luogo</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>carattere di controllo</source>
        <translation>Prüfzeichen</translation>
    </message>
    <message>
        <source>calcolato</source>
        <translation>berechnet</translation>
    </message>
    <message>
        <source>corretto</source>
        <translation>richtig</translation>
    </message>
    <message>
        <source>corretto (omocodia)</source>
        <translation>richtig (Omocodia)</translation>
    </message>
    <message>
        <source>DA CONTROLLARE: il codice non è leggibile; Quendra calcola %1</source>
        <translation>ZU PRÜFEN: der Code ist nicht lesbar; Quendra berechnet %1</translation>
    </message>
    <message>
        <source>DA CONTROLLARE: diverso in %1; Quendra calcola %2</source>
        <translation>ZU PRÜFEN: abweichend in %1; Quendra berechnet %2</translation>
    </message>
    <message>
        <source>DA CONTROLLARE: %1</source>
        <translation>ZU PRÜFEN: %1</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile.</source>
        <translation>Die Datei ist keine lesbare Tabelle.</translation>
    </message>
    <message>
        <source>Impossibile comporre il file.</source>
        <translation>Die Datei kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>%1; avviso: %2</source>
        <translation>%1; Hinweis: %2</translation>
    </message>
    <message>
        <source>DA CONTROLLARE: %1, con avviso: %2</source>
        <translation>ZU PRÜFEN: %1, mit Hinweis: %2</translation>
    </message>
    <message>
        <source>Il file non ha un foglio %1.</source>
        <translation>Die Datei hat kein Blatt %1.</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile: la parte %1 è danneggiata.</source>
        <translation>Die Datei ist keine lesbare Tabelle: ihr Teil %1 ist beschädigt.</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile: manca la parte %1.</source>
        <translation>Die Datei ist keine lesbare Tabelle: ihr fehlt der Teil %1.</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile: la parte %1 vi compare due volte.</source>
        <translation>Die Datei ist keine lesbare Tabelle: sie enthält den Teil %1 zweimal.</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile: la parte %1 non è XML corretto (riga %2).</source>
        <translation>Die Datei ist keine lesbare Tabelle: ihr Teil %1 ist kein korrektes XML (Zeile %2).</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile: la parte %1 si espande più di %2 volte o oltre %3 MB.</source>
        <translation>Die Datei ist keine lesbare Tabelle: ihr Teil %1 entpackt sich auf mehr als das %2-Fache oder über %3 MB.</translation>
    </message>
    <message>
        <source>Il foglio va oltre la riga %1, l&apos;ultima di un foglio di calcolo.</source>
        <translation>Das Blatt geht über Zeile %1 hinaus, die letzte einer Tabelle.</translation>
    </message>
    <message>
        <source>Il foglio va oltre la colonna %1, l&apos;ultima di un foglio di calcolo.</source>
        <translation>Das Blatt geht über Spalte %1 hinaus, die letzte einer Tabelle.</translation>
    </message>
    <message>
        <source>Il foglio ha più di %1 celle: troppe per un elenco.</source>
        <translation>Das Blatt hat mehr als %1 Zellen: zu viele für eine Liste.</translation>
    </message>
    <message>
        <source>Una cella di %1 ha più di %2 caratteri.</source>
        <translation>Eine Zelle von %1 hat mehr als %2 Zeichen.</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile: la parte %1 ha righe o celle fuori ordine (riga %2).</source>
        <translation>Die Datei ist keine lesbare Tabelle: ihr Teil %1 hat Zeilen oder Zellen außer der Reihe (Zeile %2).</translation>
    </message>
    <message>
        <source>Il foglio usa le colonne fino a %1: dopo non c&apos;è posto per Codice fiscale ed Esito. Il file non è stato scritto.</source>
        <translation>Das Blatt nutzt die Spalten bis %1: danach ist kein Platz für Codice fiscale und Esito. Die Datei wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile: la cella %1 rimanda a un testo condiviso che %2 non ha.</source>
        <translation>Die Datei ist keine lesbare Tabelle: Zelle %1 verweist auf einen gemeinsamen Text, den %2 nicht enthält.</translation>
    </message>
    <message>
        <source>DA CONTROLLARE: codice numerico di 11 cifre con cifra di controllo errata; Quendra calcola %1</source>
        <translation>ZU PRÜFEN: 11-stelliger numerischer Code mit falscher Prüfziffer; Quendra berechnet %1</translation>
    </message>
    <message>
        <source>DA CONTROLLARE: codice numerico di 11 cifre, provvisorio o di un&apos;organizzazione; Quendra calcola %1</source>
        <translation>ZU PRÜFEN: 11-stelliger numerischer Code, vorläufig oder einer Organisation; Quendra berechnet %1</translation>
    </message>
    <message>
        <source>Memoria insufficiente per questo elenco: nessun file è stato scritto.</source>
        <translation>Nicht genug Speicher für diese Liste: keine Datei wurde geschrieben.</translation>
    </message>
    <message>
        <source>cognome e nome scambiati</source>
        <translation>Nachname und Vorname vertauscht</translation>
    </message>
    <message>
        <source>la data nell&apos;altro secolo: il codice è di chi è nato il %1</source>
        <translation>das Datum im anderen Jahrhundert: der Code gehört zu jemandem, der am %1 geboren ist</translation>
    </message>
    <message>
        <source>dal %1</source>
        <translation>ab dem %1</translation>
    </message>
    <message>
        <source>dal %1 al %2</source>
        <translation>vom %1 bis zum %2</translation>
    </message>
    <message>
        <source>il codice usa %1, il codice di %2 %3; alla data di nascita il comune aveva %4, che Quendra usa. Un codice fiscale già attribuito resta valido: controllare che sia quello del tesserino.</source>
        <translation>der Code verwendet %1, den Code von %2 %3; am Geburtstag hatte die Gemeinde %4, den Quendra verwendet. Eine bereits vergebene Steuernummer bleibt gültig: prüfen, ob sie die der Karte ist.</translation>
    </message>
    <message>
        <source>variante per omocodia con il carattere di controllo errato (%1)</source>
        <translation>Omocodia-Variante mit falschem Prüfzeichen (%1)</translation>
    </message>
    <message>
        <source>un carattere errato: il %1° è %2 invece di %3</source>
        <translation>ein falsches Zeichen: das %1. ist %2 statt %3</translation>
    </message>
    <message>
        <source>%1; probabile causa: %2</source>
        <translation>%1; wahrscheinliche Ursache: %2</translation>
    </message>
    <message>
        <source>%1; stessa persona della riga %2</source>
        <translation>%1; dieselbe Person wie Zeile %2</translation>
    </message>
</context>
<context>
    <name>message</name>
    <message>
        <source>it_IT</source>
        <extracomment>The locale of this translation (de_DE, en_GB): month names are written its way.</extracomment>
        <translation>de_DE</translation>
    </message>
    <message>
        <source>lunghezza %1 invece di 16 caratteri</source>
        <translation>Länge %1 statt 16 Zeichen</translation>
    </message>
    <message>
        <source>posizione %1: carattere %2 non ammesso</source>
        <translation>Stelle %1: Zeichen %2 nicht zulässig</translation>
    </message>
    <message>
        <source>posizione %1: lettera %2 dove va una cifra</source>
        <translation>Stelle %1: Buchstabe %2, wo eine Ziffer stehen muss</translation>
    </message>
    <message>
        <source>posizione %1: cifra %2 dove va una lettera</source>
        <translation>Stelle %1: Ziffer %2, wo ein Buchstabe stehen muss</translation>
    </message>
    <message>
        <source>posizione 9: %1 non è una lettera di mese (%2)</source>
        <translation>Stelle 9: %1 ist kein Monatsbuchstabe (%2)</translation>
    </message>
    <message>
        <source>posizioni 10-11: giorno %1 non valido (01-31 per un uomo, 41-71 per una donna)</source>
        <translation>Stellen 10-11: Tag %1 ungültig (01-31 für einen Mann, 41-71 für eine Frau)</translation>
    </message>
    <message>
        <source>posizioni 10-11: il giorno 29 febbraio non esiste in un anno che termina per %1</source>
        <translation>Stellen 10-11: den 29. Februar gibt es nicht in einem Jahr, das auf %1 endet</translation>
    </message>
    <message>
        <source>posizioni 10-11: il giorno %1 %2 non esiste</source>
        <translation>Stellen 10-11: den %1. %2 gibt es nicht</translation>
    </message>
    <message>
        <source>carattere di controllo %1 errato: dovrebbe essere %2</source>
        <translation>Kontrollzeichen %1 falsch: richtig wäre %2</translation>
    </message>
    <message>
        <source>%1 in posizione %2 sta per %3</source>
        <translation>%1 an Stelle %2 steht für %3</translation>
    </message>
    <message>
        <source>(codice vuoto)</source>
        <translation>(leere Steuernummer)</translation>
    </message>
    <message>
        <source>%1: valido
</source>
        <translation>%1: gültig
</translation>
    </message>
    <message>
        <source>  omocodia: %1
  codice di base: %2
</source>
        <translation>  Omocodia: %1
  Grundnummer: %2
</translation>
    </message>
    <message>
        <source>%1: non valido
</source>
        <translation>%1: ungültig
</translation>
    </message>
    <message>
        <source>Comune non univoco, indicare la provincia: %1</source>
        <translation>Gemeindename nicht eindeutig, bitte die Provinz angeben: %1</translation>
    </message>
    <message>
        <source>Cognome non valido.</source>
        <translation>Nachname ungültig.</translation>
    </message>
    <message>
        <source>Nome non valido.</source>
        <translation>Vorname ungültig.</translation>
    </message>
    <message>
        <source>Data di nascita non valida.</source>
        <translation>Geburtsdatum ungültig.</translation>
    </message>
    <message>
        <source>Immettere il luogo di nascita.</source>
        <translation>Bitte den Geburtsort eingeben.</translation>
    </message>
    <message>
        <source>Comune non in elenco</source>
        <translation>Gemeinde nicht im Verzeichnis</translation>
    </message>
    <message>
        <source>Sesso non valido: indicare M o F.</source>
        <translation>Geschlecht ungültig: M oder F angeben.</translation>
    </message>
    <message>
        <source>FasMsg: %1 %2</source>
        <translation>FasMsg: %1 %2</translation>
    </message>
    <message>
        <source>Errore n° %1 %2</source>
        <translation>Fehler Nr. %1 %2</translation>
    </message>
    <message>
        <source>Codice fiscale: %1</source>
        <translation>Steuernummer: %1</translation>
    </message>
    <message>
        <source>Lettere del cognome: %1</source>
        <translation>Buchstaben des Nachnamens: %1</translation>
    </message>
    <message>
        <source>Lettere del nome: %1</source>
        <translation>Buchstaben des Vornamens: %1</translation>
    </message>
    <message>
        <source>Data di nascita: %1</source>
        <translation>Geburtsdatum: %1</translation>
    </message>
    <message>
        <source>non determinabile</source>
        <translation>nicht bestimmbar</translation>
    </message>
    <message>
        <source>Sesso: %1 (femmina)</source>
        <translation>Geschlecht: %1 (weiblich)</translation>
    </message>
    <message>
        <source>Sesso: %1 (maschio)</source>
        <translation>Geschlecht: %1 (männlich)</translation>
    </message>
    <message>
        <source> (stato estero)</source>
        <translation> (ausländischer Staat)</translation>
    </message>
    <message>
        <source>, non più attivo</source>
        <translation>, nicht mehr bestehend</translation>
    </message>
    <message>
        <source>non in elenco</source>
        <translation>nicht im Verzeichnis</translation>
    </message>
    <message>
        <source>Luogo di nascita: %1</source>
        <translation>Geburtsort: %1</translation>
    </message>
    <message>
        <source>Codice catastale: %1</source>
        <translation>Katastercode: %1</translation>
    </message>
    <message>
        <source>Omocodia: %1</source>
        <translation>Omocodia: %1</translation>
    </message>
    <message>
        <source>Codice di base: %1</source>
        <translation>Grundnummer: %1</translation>
    </message>
    <message>
        <source>cognome</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>nome</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>data</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>sesso</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>luogo</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>campo %1: %2</source>
        <translation>Feld %1: %2</translation>
    </message>
    <message>
        <source>riga %1, </source>
        <translation>Zeile %1, </translation>
    </message>
    <message>
        <source>il file usa solo CR come fine riga</source>
        <translation>die Datei verwendet nur CR als Zeilenende</translation>
    </message>
    <message>
        <source>%1 righe su %2 non elaborate</source>
        <translation>%1 von %2 Zeilen nicht verarbeitet</translation>
    </message>
    <message>
        <source>attesi 5 campi separati da %1, trovati %2</source>
        <translation>5 durch %1 getrennte Felder erwartet, %2 gefunden</translation>
    </message>
    <message>
        <source>riga %1: il file non è UTF-16 valido</source>
        <translation>Zeile %1: die Datei ist kein gültiges UTF-16</translation>
    </message>
    <message>
        <source>il file non è testo UTF-8 né Windows-1252 (forse è UTF-16 senza byte-order mark)</source>
        <translation>die Datei ist weder UTF-8- noch Windows-1252-Text (vielleicht UTF-16 ohne Byte-Order-Mark)</translation>
    </message>
    <message>
        <source>riga %1: il file non è UTF-8 valido</source>
        <translation>Zeile %1: die Datei ist kein gültiges UTF-8</translation>
    </message>
    <message>
        <source>riga %1: il file non è UTF-8 né Windows-1252</source>
        <translation>Zeile %1: die Datei ist weder UTF-8 noch Windows-1252</translation>
    </message>
    <message>
        <source>tabulazioni</source>
        <translation>Tabulatoren</translation>
    </message>
    <message>
        <source>riga più lunga di %1 byte, non elaborata</source>
        <translation>Zeile länger als %1 Byte, nicht verarbeitet</translation>
    </message>
    <message>
        <source>quendra-cf: %1 righe</source>
        <translation>quendra-cf: %1 Zeilen</translation>
    </message>
    <message>
        <source>l&apos;opzione %1 non si può usare insieme a un&apos;altra forma</source>
        <translation>die Option %1 kann nicht mit einer anderen Form zusammen verwendet werden</translation>
    </message>
    <message>
        <source>manca il file dopo --register</source>
        <translation>nach --register fehlt die Datei</translation>
    </message>
    <message>
        <source>manca la lingua dopo --lingua</source>
        <translation>nach --lingua fehlt die Sprache</translation>
    </message>
    <message>
        <source>--lingua vuole it, de o en</source>
        <translation>--lingua verlangt it, de oder en</translation>
    </message>
    <message>
        <source>opzione sconosciuta: %1</source>
        <translation>unbekannte Option: %1</translation>
    </message>
    <message>
        <source>mancano i dati della persona</source>
        <translation>die Angaben zur Person fehlen</translation>
    </message>
    <message>
        <source>servono 5 argomenti (cognome nome data sesso luogo), ricevuti %1</source>
        <translation>5 Argumente nötig (Nachname Vorname Datum Geschlecht Ort), %1 erhalten</translation>
    </message>
    <message>
        <source>--batch legge un solo file</source>
        <translation>--batch liest nur eine Datei</translation>
    </message>
    <message>
        <source>--check vuole almeno un codice</source>
        <translation>--check verlangt mindestens eine Steuernummer</translation>
    </message>
    <message>
        <source>--decode vuole un solo codice</source>
        <translation>--decode verlangt genau eine Steuernummer</translation>
    </message>
    <message>
        <source>quendra-cf: impossibile scrivere il risultato</source>
        <translation>quendra-cf: das Ergebnis kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>quendra-cf: impossibile aprire il file &apos;%1&apos;: è una cartella</source>
        <translation>quendra-cf: die Datei &apos;%1&apos; kann nicht geöffnet werden: sie ist ein Ordner</translation>
    </message>
    <message>
        <source>quendra-cf: impossibile aprire il file &apos;%1&apos;: %2</source>
        <translation>quendra-cf: die Datei &apos;%1&apos; kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>quendra-cf: errore di lettura dei dati in ingresso</source>
        <translation>quendra-cf: Fehler beim Lesen der Eingabe</translation>
    </message>
    <message>
        <source>Per l&apos;elenco delle forme: quendra-cf --help</source>
        <translation>Alle Aufrufformen: quendra-cf --help</translation>
    </message>
    <message>
        <source>%1 è stato istituito il %2: indicare il comune di nascita di allora.</source>
        <translation>%1 wurde am %2 gegründet: bitte die damalige Geburtsgemeinde angeben.</translation>
    </message>
    <message>
        <source>%1 è cessato il %2: indicare il comune di nascita di allora.</source>
        <translation>%1 wurde am %2 aufgelöst: bitte die damalige Geburtsgemeinde angeben.</translation>
    </message>
    <message>
        <source>%1 non esisteva il %2.</source>
        <translation>%1 bestand am %2 nicht.</translation>
    </message>
    <message>
        <source>Uso:
  quendra-cf [--register FILE] COGNOME NOME DATA SESSO LUOGO
  quendra-cf [--register FILE] --batch [FILE]
  quendra-cf [--register FILE] --check CODICE...
  quendra-cf [--register FILE] --decode CODICE
  quendra-cf --help | --version
  ogni forma accetta anche --lingua it|de|en

Calcola il codice fiscale di una persona e lo scrive seguito da un a capo:
  quendra-cf Pavoretti Gianfranco 07/09/1975 M Roma
  quendra-cf &quot;De Luca&quot; &quot;Anna Maria&quot; 31/12/2001 F &quot;Castro (LE)&quot;
  DATA     giorno, mese, anno: 07/09/1975, 7-9-75, 7 settembre 1975, 1975-09-07
  SESSO    M o F
  LUOGO    il comune o lo stato di nascita, scritto per intero come nel registro
           (maiuscole e minuscole indifferenti, accenti come Forlì o FORLI&apos;);
           per i comuni omonimi va aggiunta la provincia: &quot;Castro (LE)&quot;;
           oppure il codice catastale: H501
           Vale il codice che il comune aveva alla data di nascita (Montalcino:
           F402 fino al 2016, M378 dal 2017); un comune che quel giorno non
           esisteva è rifiutato, con la data in cui fu istituito o cessò.

--batch [FILE]
  Legge dal FILE (o dallo standard input) righe cognome;nome;data;sesso;luogo
  e scrive ogni riga con il codice come campo in più. Legge i file salvati da
  Excel come CSV, CSV UTF-8 o Testo Unicode: UTF-8, UTF-16 con BOM o
  Windows-1252, campi tra virgolette, separatore &quot;;&quot; (o tabulazione o &quot;,&quot;
  quando la prima riga ha cinque campi con quello); ogni riga torna con la sua
  codifica, il suo separatore e il suo fine riga. Una prima riga
  cognome;nome;data;sesso;luogo è l&apos;intestazione e riceve &quot;codice&quot;.
  Una riga errata riceve un codice vuoto; l&apos;errore va sullo standard error
  con il numero di riga, e le altre righe proseguono. Da una pipe ogni riga
  ha la sua risposta appena letta.
  quendra-cf --batch persone.csv &gt; codici.csv

--check CODICE...
  Dice di ogni codice se è valido e, se non lo è, che cosa è errato;
  riconosce i codici omocodici (lettere L M N P Q R S T U V al posto delle cifre).
  Un codice catastale che il registro non conosce, o che non era valido alla
  data di nascita, rende il codice non valido.
  quendra-cf --check PVRGFR75P07H501A PVRGFR75P07H50MS

--decode CODICE
  Scrive che cosa dice il codice: data di nascita (per l&apos;anno a due cifre la data
  più recente non futura), sesso, luogo di nascita con il nome e la provincia
  che aveva a quella data (e il nome nell&apos;altra lingua: BOLZANO / BOZEN).
  quendra-cf --decode PVRGFR75P07H501A

--register FILE
  Il registro dei comuni da usare; senza, Comuni.mdb accanto al programma.

--lingua it|de|en
  La lingua dei messaggi (italiano, tedesco, inglese); senza, quella del desktop
  (QUENDRA_LINGUA, poi LANGUAGE, LC_ALL, LC_MESSAGES, LANG), italiano se non è
  né tedesco né inglese.

Stato di uscita: 0 tutto corretto; 1 dati, righe o codici non validi;
2 riga di comando errata, file o registro non leggibile.
</source>
        <translation>Aufruf:
  quendra-cf [--register DATEI] NACHNAME VORNAME DATUM GESCHLECHT ORT
  quendra-cf [--register DATEI] --batch [DATEI]
  quendra-cf [--register DATEI] --check STEUERNUMMER...
  quendra-cf [--register DATEI] --decode STEUERNUMMER
  quendra-cf --help | --version
  jede Form nimmt auch --lingua it|de|en

Berechnet die italienische Steuernummer (Codice Fiscale) einer Person und gibt sie
mit einem Zeilenende aus:
  quendra-cf Pavoretti Gianfranco 07/09/1975 M Roma
  quendra-cf &quot;De Luca&quot; &quot;Anna Maria&quot; 31.12.2001 F &quot;Castro (LE)&quot;
  DATUM       Tag, Monat, Jahr: 07.09.1975, 7-9-75, 7. September 1975, 1975-09-07
              (auch italienische Monatsnamen: 7 settembre 1975)
  GESCHLECHT  M (männlich) oder F (weiblich)
  ORT         die Geburtsgemeinde oder der Geburtsstaat, ausgeschrieben wie im
              Verzeichnis (Groß- und Kleinschreibung gleich, Akzente wie Forlì oder
              FORLI&apos;); bei gleichnamigen Gemeinden mit der Provinz: &quot;Castro (LE)&quot;;
              oder der Katastercode: H501
              Es gilt der Code, den die Gemeinde am Geburtstag hatte (Montalcino:
              F402 bis 2016, M378 ab 2017); eine Gemeinde, die an dem Tag nicht
              bestand, wird abgelehnt, mit dem Datum ihrer Gründung oder Auflösung.

--batch [DATEI]
  Liest aus der DATEI (oder der Standardeingabe) Zeilen
  cognome;nome;data;sesso;luogo (Nachname, Vorname, Datum, Geschlecht, Ort) und
  gibt jede Zeile mit der Steuernummer als zusätzlichem Feld aus. Liest Dateien,
  die Excel als CSV, CSV UTF-8 oder Unicode-Text gespeichert hat: UTF-8, UTF-16 mit
  BOM oder Windows-1252, Felder in Anführungszeichen, Trennzeichen &quot;;&quot; (oder
  Tabulator oder &quot;,&quot;, wenn die erste Zeile damit fünf Felder hat); jede Zeile
  kommt mit ihrer Kodierung, ihrem Trennzeichen und ihrem Zeilenende zurück. Eine
  erste Zeile cognome;nome;data;sesso;luogo ist die Kopfzeile und erhält &quot;codice&quot;.
  Eine fehlerhafte Zeile erhält eine leere Steuernummer; der Fehler geht mit der
  Zeilennummer auf die Standardfehlerausgabe, und die übrigen Zeilen laufen weiter.
  Aus einer Pipe erhält jede Zeile ihre Antwort, sobald sie gelesen ist.
  quendra-cf --batch personen.csv &gt; steuernummern.csv

--check STEUERNUMMER...
  Sagt zu jeder Steuernummer, ob sie gültig ist, und wenn nicht, was falsch ist;
  erkennt Omocodia-Nummern (Buchstaben L M N P Q R S T U V anstelle der Ziffern).
  Ein Katastercode, den das Verzeichnis nicht kennt oder der am Geburtstag nicht
  galt, macht die Steuernummer ungültig.
  quendra-cf --check PVRGFR75P07H501A PVRGFR75P07H50MS

--decode STEUERNUMMER
  Gibt aus, was die Steuernummer aussagt: Geburtsdatum (bei zweistelligem Jahr das
  jüngste nicht künftige Datum), Geschlecht, Geburtsort mit dem Namen und der
  Provinz, die er an dem Tag hatte (und dem Namen in der anderen Sprache:
  BOLZANO / BOZEN).
  quendra-cf --decode PVRGFR75P07H501A

--register DATEI
  Das zu verwendende Gemeindeverzeichnis; ohne die Option Comuni.mdb neben dem
  Programm.

--lingua it|de|en
  Die Sprache der Meldungen (Italienisch, Deutsch, Englisch); ohne die Option die
  des Desktops (QUENDRA_LINGUA, dann LANGUAGE, LC_ALL, LC_MESSAGES, LANG),
  Italienisch, wenn sie weder Deutsch noch Englisch ist.

Exit-Status: 0 alles richtig; 1 ungültige Daten, Zeilen oder Steuernummern;
2 falsche Befehlszeile, Datei oder Verzeichnis nicht lesbar.
</translation>
    </message>
    <message>
        <source>codice catastale %1 non presente nel registro dei comuni</source>
        <translation>Katastercode %1 nicht im Gemeindeverzeichnis</translation>
    </message>
    <message>
        <source>codice catastale %1 di %2 (%3) non valido il %4</source>
        <translation>Katastercode %1 von %2 (%3) am %4 nicht gültig</translation>
    </message>
    <message>
        <source>%1 del file %2</source>
        <translation>%1 der Datei %2</translation>
    </message>
    <message>
        <source>una data che non è nella forma AAAA-MM-GG</source>
        <translation>ein Datum, das nicht die Form JJJJ-MM-TT hat</translation>
    </message>
    <message>
        <source>%1 nella tabella %2, riga %3</source>
        <translation>%1 in der Tabelle %2, Zeile %3</translation>
    </message>
    <message>
        <source>un nome con caratteri di controllo</source>
        <translation>ein Name mit Steuerzeichen</translation>
    </message>
    <message>
        <source>una provincia con caratteri di controllo</source>
        <translation>eine Provinz mit Steuerzeichen</translation>
    </message>
    <message>
        <source>un codice catastale che non è una lettera e tre cifre</source>
        <translation>ein Katastercode, der nicht aus einem Buchstaben und drei Ziffern besteht</translation>
    </message>
    <message>
        <source>Impossibile trovare il campo %1 nella tabella %2.</source>
        <translation>Das Feld %1 ist in der Tabelle %2 nicht zu finden.</translation>
    </message>
    <message>
        <source>un periodo che finisce prima di cominciare</source>
        <translation>ein Zeitraum, der endet, bevor er beginnt</translation>
    </message>
    <message>
        <source>La tabella %1 è vuota.</source>
        <translation>Die Tabelle %1 ist leer.</translation>
    </message>
    <message>
        <source>Impossibile trovare il file %1.</source>
        <translation>Die Datei %1 ist nicht zu finden.</translation>
    </message>
    <message>
        <source>%1 è una cartella, non il file del registro dei comuni.</source>
        <translation>%1 ist ein Ordner, nicht die Datei des Gemeindeverzeichnisses.</translation>
    </message>
    <message>
        <source>%1 non è un file su disco: il registro dei comuni va letto da un file.</source>
        <translation>%1 ist keine Datei auf dem Datenträger: das Gemeindeverzeichnis muss aus einer Datei gelesen werden.</translation>
    </message>
    <message>
        <source>Impossibile trovare la tabella %1 nel file %2.</source>
        <translation>Die Tabelle %1 ist in der Datei %2 nicht zu finden.</translation>
    </message>
    <message>
        <source>La tabella %1 non contiene comuni.</source>
        <translation>Die Tabelle %1 enthält keine Gemeinden.</translation>
    </message>
    <message>
        <source>Impossibile trovare l&apos;indice %1 nella tabella %2.</source>
        <translation>Der Index %1 ist in der Tabelle %2 nicht zu finden.</translation>
    </message>
    <message>
        <source>L&apos;indice %1 della tabella %2 non ordina i nomi dei comuni senza distinguere le maiuscole.</source>
        <translation>Der Index %1 der Tabelle %2 ordnet die Gemeindenamen nicht ohne Unterscheidung der Groß- und Kleinschreibung.</translation>
    </message>
    <message>
        <source>Nessun indice scelto per la ricerca nella tabella %1.</source>
        <translation>Kein Index für die Suche in der Tabelle %1 gewählt.</translation>
    </message>
    <message>
        <source>%1 nella tabella %2</source>
        <translation>%1 in der Tabelle %2</translation>
    </message>
    <message>
        <source>Nessun comune corrente nella tabella %1.</source>
        <translation>Keine aktuelle Gemeinde in der Tabelle %1.</translation>
    </message>
    <message>
        <source>Il registro dei comuni non è aperto.</source>
        <translation>Das Gemeindeverzeichnis ist nicht geöffnet.</translation>
    </message>
    <message>
        <source>Il registro dei comuni %1 non è aperto.</source>
        <translation>Das Gemeindeverzeichnis %1 ist nicht geöffnet.</translation>
    </message>
    <message>
        <source>Impossibile aprire il file %1: accesso negato.</source>
        <translation>Die Datei %1 kann nicht geöffnet werden: Zugriff verweigert.</translation>
    </message>
    <message>
        <source>Il file %1 non è un database del registro dei comuni.</source>
        <translation>Die Datei %1 ist keine Datenbank des Gemeindeverzeichnisses.</translation>
    </message>
    <message>
        <source>Il file %1 è danneggiato.</source>
        <translation>Die Datei %1 ist beschädigt.</translation>
    </message>
    <message>
        <source>Il file %1 è danneggiato: %2.</source>
        <translation>Die Datei %1 ist beschädigt: %2.</translation>
    </message>
    <message>
        <source>Il file %1 è bloccato da un altro processo; riprovare più tardi.</source>
        <translation>Die Datei %1 ist von einem anderen Prozess gesperrt; bitte später erneut versuchen.</translation>
    </message>
    <message>
        <source>Errore di lettura del file %1 (%2).</source>
        <translation>Fehler beim Lesen der Datei %1 (%2).</translation>
    </message>
    <message>
        <source>quendra-cf: luogo di nascita non controllato nel registro</source>
        <translation>quendra-cf: Geburtsort nicht im Verzeichnis geprüft</translation>
    </message>
    <message>
        <source>la cartella non esiste</source>
        <translation>der Ordner existiert nicht</translation>
    </message>
    <message>
        <source>permesso di scrittura negato</source>
        <translation>Schreibrecht verweigert</translation>
    </message>
    <message>
        <source>impossibile scrivere nella cartella (%1)</source>
        <translation>in den Ordner kann nicht geschrieben werden (%1)</translation>
    </message>
    <message>
        <source>il registro scritto non rilegge tutti i comuni</source>
        <translation>das geschriebene Verzeichnis liest nicht alle Gemeinden zurück</translation>
    </message>
    <message>
        <source>il registro scritto non supera il controllo: %1</source>
        <translation>das geschriebene Verzeichnis besteht die Prüfung nicht: %1</translation>
    </message>
    <message>
        <source>impossibile sostituire il registro (%1)</source>
        <translation>das Verzeichnis kann nicht ersetzt werden (%1)</translation>
    </message>
    <message>
        <source>nessun comune nel file</source>
        <translation>keine Gemeinde in der Datei</translation>
    </message>
    <message>
        <source>%1: %2 nomi, %3 periodi di validità, aggiornato al %4</source>
        <translation>%1: %2 Namen, %3 Gültigkeitszeiträume, Stand %4</translation>
    </message>
    <message>
        <source>%1: errore: %2</source>
        <translation>%1: Fehler: %2</translation>
    </message>
    <message>
        <source>Il registro %1 non è stato modificato.</source>
        <translation>Das Verzeichnis %1 wurde nicht verändert.</translation>
    </message>
    <message>
        <source>impossibile leggere il file (%1)</source>
        <translation>die Datei kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>manca la riga di intestazione</source>
        <translation>die Kopfzeile fehlt</translation>
    </message>
    <message>
        <source>non è un archivio dei comuni ANPR: manca la colonna %1</source>
        <translation>kein ANPR-Gemeindearchiv: die Spalte %1 fehlt</translation>
    </message>
    <message>
        <source>%1 campi invece di %2</source>
        <translation>%1 Felder statt %2</translation>
    </message>
    <message>
        <source>CODCATASTALE non valido: %1</source>
        <translation>CODCATASTALE ungültig: %1</translation>
    </message>
    <message>
        <source>DATAISTITUZIONE non valida: %1</source>
        <translation>DATAISTITUZIONE ungültig: %1</translation>
    </message>
    <message>
        <source>DATACESSAZIONE non valida: %1</source>
        <translation>DATACESSAZIONE ungültig: %1</translation>
    </message>
    <message>
        <source>DATACESSAZIONE precede DATAISTITUZIONE</source>
        <translation>DATACESSAZIONE liegt vor DATAISTITUZIONE</translation>
    </message>
    <message>
        <source>DENOMTRASLITTERATA vuoto o con spazi ai lati</source>
        <translation>DENOMTRASLITTERATA leer oder mit Leerzeichen am Rand</translation>
    </message>
    <message>
        <source>ALTRADENOMTRASLITTERATA con spazi ai lati</source>
        <translation>ALTRADENOMTRASLITTERATA mit Leerzeichen am Rand</translation>
    </message>
    <message>
        <source>SIGLAPROVINCIA non valida: %1</source>
        <translation>SIGLAPROVINCIA ungültig: %1</translation>
    </message>
    <message>
        <source>DATAULTIMOAGG non valida: %1</source>
        <translation>DATAULTIMOAGG ungültig: %1</translation>
    </message>
    <message>
        <source>NOME vuoto o con spazi ai lati</source>
        <translation>NOME leer oder mit Leerzeichen am Rand</translation>
    </message>
    <message>
        <source>PROV non valida: %1</source>
        <translation>PROV ungültig: %1</translation>
    </message>
    <message>
        <source>COD non valido: %1</source>
        <translation>COD ungültig: %1</translation>
    </message>
    <message>
        <source>ATTIVO deve essere 0 o 1</source>
        <translation>ATTIVO muss 0 oder 1 sein</translation>
    </message>
    <message>
        <source>impossibile creare il database: %1</source>
        <translation>die Datenbank kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>intestazione attesa: %1</source>
        <translation>erwartete Kopfzeile: %1</translation>
    </message>
    <message>
        <source>%1 non era un comune il %2 (%3): il codice usa %4, come l&apos;Agenzia delle Entrate lo attribuisce a chi ha %5 nell&apos;atto di nascita. Se l&apos;atto indica un altro comune, usare quello.</source>
        <translation>%1 war am %2 keine Gemeinde (%3): der Code verwendet %4, wie ihn die Agenzia delle Entrate allen zuteilt, deren Geburtsurkunde %5 nennt. Nennt die Urkunde eine andere Gemeinde, diese angeben.</translation>
    </message>
    <message>
        <source>lo fu fino al %1 e di nuovo dal %2</source>
        <translation>das war sie bis zum %1 und wieder ab dem %2</translation>
    </message>
    <message>
        <source>lo fu dal %1</source>
        <translation>das ist sie seit dem %1</translation>
    </message>
    <message>
        <source>%1 righe su %2 elaborate con un avviso</source>
        <translation>%1 von %2 Zeilen mit einem Hinweis verarbeitet</translation>
    </message>
    <message>
        <source>servono %1 campi separati da &apos;;&apos;</source>
        <translation>%1 durch &apos;;&apos; getrennte Felder nötig</translation>
    </message>
    <message>
        <source>PRINCIPALE deve essere 0 o 1</source>
        <translation>PRINCIPALE muss 0 oder 1 sein</translation>
    </message>
    <message>
        <source>un valore mancante o non di testo in %1</source>
        <translation>ein fehlender oder nicht textueller Wert in %1</translation>
    </message>
    <message>
        <source>un valore diverso da 0 e 1 in %1</source>
        <translation>ein Wert außer 0 und 1 in %1</translation>
    </message>
    <message>
        <source>quendra-cf: input chiuso</source>
        <translation>quendra-cf: Eingabe geschlossen</translation>
    </message>
    <message>
        <source>quendra-cf: output chiuso</source>
        <translation>quendra-cf: Ausgabe geschlossen</translation>
    </message>
    <message>
        <source>uso: quendra-register-builder [--fonti CARTELLA] [--aggiorna ANPR_archivio_comuni.csv [--forza]] [--out FILE]</source>
        <translation>Aufruf: quendra-register-builder [--fonti ORDNER] [--aggiorna ANPR_archivio_comuni.csv [--forza]] [--out DATEI]</translation>
    </message>
    <message>
        <source>e altri %1</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>%1 codici del registro attuale mancano%2; comuni attuali: %3 invece di %4</source>
        <translation>%1 Codes des jetzigen Registers fehlen%2; aktuelle Gemeinden: %3 statt %4</translation>
    </message>
    <message>
        <source>l&apos;archivio è incompleto: %1 (--forza per accettarlo)</source>
        <translation>das Archiv ist unvollständig: %1 (--forza, um es anzunehmen)</translation>
    </message>
    <message>
        <source>--forza: %1</source>
        <translation>--forza: %1</translation>
    </message>
    <message>
        <source>%1: avviso: proprietario e gruppo non mantenuti (%2:%3): %4</source>
        <translation>%1: Warnung: Eigentümer und Gruppe nicht beibehalten (%2:%3): %4</translation>
    </message>
    <message>
        <source>è una cartella, non il file del registro</source>
        <translation>ist ein Ordner, nicht die Datei des Registers</translation>
    </message>
    <message>
        <source>file di oltre %1 MB: non è un archivio dei comuni</source>
        <translation>Datei über %1 MB: kein Gemeindearchiv</translation>
    </message>
    <message>
        <source>nome di oltre %1 caratteri</source>
        <translation>Name mit mehr als %1 Zeichen</translation>
    </message>
    <message>
        <source>nome con lettere minuscole: %1</source>
        <translation>Name mit Kleinbuchstaben: %1</translation>
    </message>
    <message>
        <source>nome con parentesi: %1</source>
        <translation>Name mit Klammern: %1</translation>
    </message>
    <message>
        <source>nome con caratteri di controllo</source>
        <translation>Name mit Steuerzeichen</translation>
    </message>
    <message>
        <source>%1 fuori dal periodo %2 - %3: %4</source>
        <translation>%1 außerhalb des Zeitraums %2 - %3: %4</translation>
    </message>
    <message>
        <source>manca il file dopo --out</source>
        <translation>Datei nach --out fehlt</translation>
    </message>
    <message>
        <source>--out vale solo con --batch</source>
        <translation>--out gilt nur mit --batch</translation>
    </message>
    <message>
        <source>un foglio .xlsx o .ods si scrive con --out FILE</source>
        <translation>eine .xlsx- oder .ods-Tabelle wird mit --out DATEI geschrieben</translation>
    </message>
    <message>
        <source>--out vuole il file dell&apos;elenco dopo --batch</source>
        <translation>--out braucht die Datei der Liste nach --batch</translation>
    </message>
    <message>
        <source>--out vuole un file dello stesso formato di &apos;%1&apos;</source>
        <translation>--out braucht eine Datei im selben Format wie &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--out non può essere il file letto: l&apos;elenco resta com&apos;è</source>
        <translation>--out darf nicht die gelesene Datei sein: die Liste bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>colonne non trovate in &apos;%1&apos;: %2</source>
        <translation>Spalten nicht gefunden in &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>quendra-cf: %1 righe: %2 calcolate, %3 corrette, %4 da controllare
</source>
        <translation>quendra-cf: %1 Zeilen: %2 berechnet, %3 richtig, %4 zu prüfen
</translation>
    </message>
    <message>
        <source>Errore di scrittura del file %1 (%2).</source>
        <translation>Fehler beim Schreiben der Datei %1 (%2).</translation>
    </message>
    <message>
        <source>manca il foglio dopo --foglio</source>
        <translation>Blatt nach --foglio fehlt</translation>
    </message>
    <message>
        <source>--foglio vale solo con --batch</source>
        <translation>--foglio gilt nur mit --batch</translation>
    </message>
    <message>
        <source>--foglio vale solo per un foglio .xlsx o .ods</source>
        <translation>--foglio gilt nur für eine .xlsx- oder .ods-Tabelle</translation>
    </message>
    <message>
        <source>foglio &apos;%1&apos; non trovato in &apos;%2&apos;; fogli: %3</source>
        <translation>Blatt &apos;%1&apos; nicht gefunden in &apos;%2&apos;; Blätter: %3</translation>
    </message>
    <message>
        <source>%1: corretto nella forma, luogo di nascita non verificato
</source>
        <translation>%1: formal korrekt, Geburtsort nicht überprüft
</translation>
    </message>
    <message>
        <source>La data di nascita %1 è di oltre 110 anni fa: controllare l&apos;anno.</source>
        <translation>Das Geburtsdatum %1 liegt über 110 Jahre zurück: bitte das Jahr prüfen.</translation>
    </message>
    <message>
        <source>la tabella %1 ha una colonna %2 che il registro non prevede</source>
        <translation>die Tabelle %1 hat eine Spalte %2, die das Verzeichnis nicht vorsieht</translation>
    </message>
    <message>
        <source>un valore di più di %1 caratteri</source>
        <translation>ein Wert mit mehr als %1 Zeichen</translation>
    </message>
    <message>
        <source>posizione %1: %2 in un codice numerico di 11 cifre</source>
        <translation>Stelle %1: %2 in einem 11-stelligen numerischen Code</translation>
    </message>
    <message>
        <source>cifra di controllo %1 errata: dovrebbe essere %2</source>
        <translation>Prüfziffer %1 falsch: richtig wäre %2</translation>
    </message>
    <message>
        <source>codice numerico di 11 cifre: il codice provvisorio di una persona in attesa del codice fiscale, o il codice fiscale di un&apos;organizzazione (società, ente)</source>
        <translation>11-stelliger numerischer Code: der vorläufige Code einer Person, die noch keine Steuernummer hat, oder die Steuernummer einer Organisation (Gesellschaft, Körperschaft)</translation>
    </message>
    <message>
        <source>Tipo: %1</source>
        <translation>Art: %1</translation>
    </message>
    <message>
        <source>Cifra di controllo: %1</source>
        <translation>Prüfziffer: %1</translation>
    </message>
    <message>
        <source>la colonna %1%2 di &apos;%3&apos; contiene codici fiscali, ma nessuna colonna è intitolata come codice fiscale: intitolarla &quot;Codice fiscale&quot;</source>
        <translation>Spalte %1%2 von &apos;%3&apos; enthält Steuernummern, aber keine Spalte ist als Steuernummer betitelt: sie &quot;Codice fiscale&quot; betiteln</translation>
    </message>
    <message>
        <source>%1 righe saltate: né cognome, né nome, né data di nascita
</source>
        <translation>%1 Zeilen übersprungen: weder Nachname noch Vorname noch Geburtsdatum
</translation>
    </message>
    <message>
        <source>%1 è passato a un altro stato il %2: chi vi è nato dopo è nato all&apos;estero, indicare lo stato di allora.</source>
        <translation>%1 ist am %2 an einen anderen Staat übergegangen: wer danach dort geboren ist, ist im Ausland geboren; den damaligen Staat angeben.</translation>
    </message>
    <message>
        <source>%1 si chiamava %2 il %3.</source>
        <translation>%1 hieß am %3 %2.</translation>
    </message>
    <message>
        <source>Se si tratta di %1, passato a un altro stato il %2, la nascita è all&apos;estero: indicare lo stato di allora.</source>
        <translation>Ist %1 gemeint, am %2 an einen anderen Staat übergegangen, so ist die Geburt im Ausland: den damaligen Staat angeben.</translation>
    </message>
    <message>
        <source>la prima riga dà le colonne in un altro ordine: servono cognome, nome, data, sesso e luogo in quest&apos;ordine, oppure --out FILE</source>
        <translation>die erste Zeile nennt die Spalten in anderer Reihenfolge: nötig sind Nachname, Vorname, Datum, Geschlecht und Ort in dieser Reihenfolge, oder --out DATEI</translation>
    </message>
    <message>
        <source>%1 righe della stessa persona di una riga precedente
</source>
        <translation>%1 Zeilen derselben Person wie eine frühere Zeile
</translation>
    </message>
    <message>
        <source>--batch FILE --out USCITA [--foglio N|NOME]
  Un elenco in un foglio Excel (.xlsx) o LibreOffice (.ods), il primo foglio o
  quello dato con --foglio (il numero, 1 il primo, o il nome), o in
  un CSV: le colonne si riconoscono dall&apos;intestazione, cercata nelle prime
  righe, in italiano, tedesco o inglese (Cognome, Nome, Data di nascita, Sesso,
  Luogo di nascita, Provincia, Codice fiscale), la colonna dei codici anche
  dal contenuto; senza intestazione, le cinque colonne in ordine. USCITA è
  lo stesso file, nello stesso formato, con due colonne in più: &quot;Codice
  fiscale (Quendra)&quot; e &quot;Esito (Quendra)&quot; (calcolato, corretto, corretto
  (omocodia), o DA CONTROLLARE con il motivo: il codice nel file è verificato),
  riscritte al loro posto in un file già salvato così. Le righe senza cognome,
  nome e data (totali, note) sono saltate. Le righe da controllare, quelle
  della stessa persona e il riepilogo vanno sullo standard error.
  quendra-cf --batch classe.xlsx --out classe-codici.xlsx
  quendra-cf --batch scuola.ods --foglio Iscritti --out scuola-codici.ods
</source>
        <translation>--batch DATEI --out AUSGABE [--foglio N|NAME]
  Eine Liste in einer Excel- (.xlsx) oder LibreOffice-Tabelle (.ods), erstes
  Blatt oder das mit --foglio genannte (die Nummer, 1 das erste, oder der
  Name), oder in einer CSV-Datei: die Spalten werden an der Kopfzeile erkannt,
  in den ersten Zeilen gesucht, italienisch, deutsch oder englisch (Nachname,
  Vorname, Geburtsdatum, Geschlecht, Geburtsort, Provinz, Steuernummer), die
  Spalte der Codes auch am Inhalt; ohne Kopfzeile die fünf Spalten der Reihe
  nach. AUSGABE ist dieselbe Datei im selben Format mit zwei Spalten mehr:
  &quot;Codice fiscale (Quendra)&quot; und &quot;Esito (Quendra)&quot; (berechnet, richtig, richtig
  (Omocodia) oder ZU PRÜFEN mit dem Grund: ein Code in der Datei wird geprüft),
  in einer so gespeicherten Datei an ihrer Stelle neu geschrieben. Zeilen ohne
  Nachname, Vorname und Datum (Summen, Notizen) werden übersprungen. Zu prüfende
  Zeilen, Zeilen derselben Person und die Zusammenfassung gehen auf die
  Standardfehlerausgabe.
  quendra-cf --batch klasse.xlsx --out klasse-codici.xlsx
  quendra-cf --batch schule.ods --foglio Iscritti --out schule-codici.ods
</translation>
    </message>
    <message>
        <source>una lingua che non è it, en o de</source>
        <translation>eine Sprache, die nicht it, en oder de ist</translation>
    </message>
    <message>
        <source>ISO3 non valido: %1</source>
        <translation>ISO3 ungültig: %1</translation>
    </message>
    <message>
        <source>non è un catalogo di messaggi .mo</source>
        <translation>kein .mo-Meldungskatalog</translation>
    </message>
    <message>
        <source>non è l&apos;elenco ISO 3166-1 di iso-codes</source>
        <translation>nicht die ISO-3166-1-Liste von iso-codes</translation>
    </message>
    <message>
        <source>%1: nome ufficiale %2.</source>
        <translation>%1: amtlicher Name %2.</translation>
    </message>
    <message>
        <source>impossibile legare l&apos;indice del registro al file scritto</source>
        <translation>der Index des Registers lässt sich nicht an die geschriebene Datei binden</translation>
    </message>
    <message>
        <source>Memoria esaurita.</source>
        <translation>Nicht genügend Arbeitsspeicher.</translation>
    </message>
</context>
<context>
    <name>printing</name>
    <message>
        <source>Impossibile stampare.</source>
        <translation>Drucken nicht möglich.</translation>
    </message>
</context>
</TS>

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
        <source>Fai clic per visitare il sito</source>
        <translation>Klicken, um die Website zu besuchen</translation>
    </message>
    <message>
        <source>Informazioni su...</source>
        <translation>Über Quendra...</translation>
    </message>
    <message>
        <source>Aggiornato al 2 Marzo 2007</source>
        <translation>Stand: 2. März 2007</translation>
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
</context>
<context>
    <name>about</name>
    <message>
        <source>Le informazioni sul sistema non sono disponibili in questa fase</source>
        <translation>Die Systeminformationen sind derzeit nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>frmInformazioniSu</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Fai clic per visitare il sito</source>
        <translation>Klicken, um die Website zu besuchen</translation>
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
</context>
<context>
    <name>printing</name>
    <message>
        <source>Impossibile stampare.</source>
        <translation>Drucken nicht möglich.</translation>
    </message>
</context>
</TS>

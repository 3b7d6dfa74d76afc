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
    <name>printing</name>
    <message>
        <source>Impossibile stampare.</source>
        <translation>Drucken nicht möglich.</translation>
    </message>
</context>
</TS>

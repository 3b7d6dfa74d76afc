<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it">
<context>
    <name>Form1</name>
    <message>
        <source>Codice Fiscale  </source>
        <translation>Tax code  </translation>
    </message>
    <message>
        <source>Cognome  </source>
        <translation>Surname  </translation>
    </message>
    <message>
        <source>Nome  </source>
        <translation>Given name  </translation>
    </message>
    <message>
        <source>Sesso  </source>
        <translation>Sex  </translation>
    </message>
    <message>
        <source>Data di nascita  </source>
        <translation>Date of birth  </translation>
    </message>
    <message>
        <source>Luogo di nascita  </source>
        <translation>Place of birth  </translation>
    </message>
    <message>
        <source>Fai clic per scrivere all&apos;autore</source>
        <translation>Click to write to the author</translation>
    </message>
    <message>
        <source>Fai clic per visitare il sito</source>
        <translation>Click to visit the web site</translation>
    </message>
    <message>
        <source>Informazioni su...</source>
        <translation>About Quendra...</translation>
    </message>
    <message>
        <source>Aggiornato al 2 Marzo 2007</source>
        <translation>Updated 2 March 2007</translation>
    </message>
    <message>
        <source>&amp;Elabora</source>
        <translation>C&amp;ompute</translation>
    </message>
    <message>
        <source>&amp;Stampa</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Chiudi</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>about</name>
    <message>
        <source>Le informazioni sul sistema non sono disponibili in questa fase</source>
        <translation>System information is not available at this time</translation>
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
        <translation>Click to visit the web site</translation>
    </message>
    <message>
        <source>Per aggiornamenti disponibili:</source>
        <translation>For updates:</translation>
    </message>
    <message>
        <source>Scrivi a %1</source>
        <translation>Write to %1</translation>
    </message>
    <message>
        <source>Per informazioni:</source>
        <translation>Contact:</translation>
    </message>
    <message>
        <source>    Thanks to  Luca Rossi, Sara Verdi,<byte value="xd"/>
Paolo Neri, Anna Gialli, Marco Azzurri.</source>
        <translation>    Thanks to  Luca Rossi, Sara Verdi,<byte value="xd"/>
Paolo Neri, Anna Gialli, Marco Azzurri.</translation>
    </message>
    <message>
        <source> Informazioni su %1</source>
        <translation> About %1</translation>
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
        <translation>Unable to print.</translation>
    </message>
</context>
</TS>

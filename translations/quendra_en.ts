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
    <name>message</name>
    <message>
        <source>it_IT</source>
        <extracomment>The locale of this translation (de_DE, en_GB): month names are written its way.</extracomment>
        <translation>en_GB</translation>
    </message>
    <message>
        <source>lunghezza %1 invece di 16 caratteri</source>
        <translation>length %1 instead of 16 characters</translation>
    </message>
    <message>
        <source>posizione %1: carattere %2 non ammesso</source>
        <translation>position %1: character %2 not allowed</translation>
    </message>
    <message>
        <source>posizione %1: lettera %2 dove va una cifra</source>
        <translation>position %1: letter %2 where a digit belongs</translation>
    </message>
    <message>
        <source>posizione %1: cifra %2 dove va una lettera</source>
        <translation>position %1: digit %2 where a letter belongs</translation>
    </message>
    <message>
        <source>posizione 9: %1 non è una lettera di mese (%2)</source>
        <translation>position 9: %1 is not a month letter (%2)</translation>
    </message>
    <message>
        <source>posizioni 10-11: giorno %1 non valido (01-31 per un uomo, 41-71 per una donna)</source>
        <translation>positions 10-11: day %1 not valid (01-31 for a man, 41-71 for a woman)</translation>
    </message>
    <message>
        <source>posizioni 10-11: il giorno 29 febbraio non esiste in un anno che termina per %1</source>
        <translation>positions 10-11: there is no 29 February in a year ending in %1</translation>
    </message>
    <message>
        <source>posizioni 10-11: il giorno %1 %2 non esiste</source>
        <translation>positions 10-11: there is no %1 %2</translation>
    </message>
    <message>
        <source>carattere di controllo %1 errato: dovrebbe essere %2</source>
        <translation>check character %1 wrong: it should be %2</translation>
    </message>
    <message>
        <source>%1 in posizione %2 sta per %3</source>
        <translation>%1 in position %2 stands for %3</translation>
    </message>
    <message>
        <source>(codice vuoto)</source>
        <translation>(empty code)</translation>
    </message>
    <message>
        <source>%1: valido
</source>
        <translation>%1: valid
</translation>
    </message>
    <message>
        <source>  omocodia: %1
  codice di base: %2
</source>
        <translation>  omocode: %1
  base code: %2
</translation>
    </message>
    <message>
        <source>%1: non valido
</source>
        <translation>%1: not valid
</translation>
    </message>
    <message>
        <source>Comune non univoco, indicare la provincia: %1</source>
        <translation>Municipality name not unique, give the province: %1</translation>
    </message>
    <message>
        <source>Cognome non valido.</source>
        <translation>Surname not valid.</translation>
    </message>
    <message>
        <source>Nome non valido.</source>
        <translation>Given name not valid.</translation>
    </message>
    <message>
        <source>Data di nascita non valida.</source>
        <translation>Date of birth not valid.</translation>
    </message>
    <message>
        <source>Immettere il luogo di nascita.</source>
        <translation>Enter the place of birth.</translation>
    </message>
    <message>
        <source>Comune non in elenco</source>
        <translation>Municipality not in the register</translation>
    </message>
    <message>
        <source>Sesso non valido: indicare M o F.</source>
        <translation>Sex not valid: give M or F.</translation>
    </message>
    <message>
        <source>FasMsg: %1 %2</source>
        <translation>FasMsg: %1 %2</translation>
    </message>
    <message>
        <source>Errore n° %1 %2</source>
        <translation>Error no. %1 %2</translation>
    </message>
    <message>
        <source>Codice fiscale: %1</source>
        <translation>Tax code: %1</translation>
    </message>
    <message>
        <source>Lettere del cognome: %1</source>
        <translation>Surname letters: %1</translation>
    </message>
    <message>
        <source>Lettere del nome: %1</source>
        <translation>Given name letters: %1</translation>
    </message>
    <message>
        <source>Data di nascita: %1</source>
        <translation>Date of birth: %1</translation>
    </message>
    <message>
        <source>non determinabile</source>
        <translation>cannot be determined</translation>
    </message>
    <message>
        <source>Sesso: %1 (femmina)</source>
        <translation>Sex: %1 (female)</translation>
    </message>
    <message>
        <source>Sesso: %1 (maschio)</source>
        <translation>Sex: %1 (male)</translation>
    </message>
    <message>
        <source> (stato estero)</source>
        <translation> (foreign state)</translation>
    </message>
    <message>
        <source>, non più attivo</source>
        <translation>, no longer in existence</translation>
    </message>
    <message>
        <source>non in elenco</source>
        <translation>not in the register</translation>
    </message>
    <message>
        <source>Luogo di nascita: %1</source>
        <translation>Place of birth: %1</translation>
    </message>
    <message>
        <source>Codice catastale: %1</source>
        <translation>Cadastral code: %1</translation>
    </message>
    <message>
        <source>Omocodia: %1</source>
        <translation>Omocode: %1</translation>
    </message>
    <message>
        <source>Codice di base: %1</source>
        <translation>Base code: %1</translation>
    </message>
    <message>
        <source>cognome</source>
        <translation>surname</translation>
    </message>
    <message>
        <source>nome</source>
        <translation>given name</translation>
    </message>
    <message>
        <source>data</source>
        <translation>date</translation>
    </message>
    <message>
        <source>sesso</source>
        <translation>sex</translation>
    </message>
    <message>
        <source>luogo</source>
        <translation>place</translation>
    </message>
    <message>
        <source>campo %1: %2</source>
        <translation>field %1: %2</translation>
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

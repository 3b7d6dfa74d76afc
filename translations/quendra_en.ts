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
        <source>Informazioni su...</source>
        <translation>About Quendra...</translation>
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
    <message>
        <source>Aggiornato al %1 %2 %3</source>
        <translation>Updated %1 %2 %3</translation>
    </message>
    <message>
        <source>Giorno, mese e anno, per esempio 05/03/1980</source>
        <translation>Day, month and year, for example 05/03/1980</translation>
    </message>
    <message>
        <source>Si completa dal registro dei comuni mentre si scrive</source>
        <translation>Completed from the register of municipalities as you type</translation>
    </message>
    <message>
        <source>Calcola il codice fiscale</source>
        <translation>Computes the tax code</translation>
    </message>
    <message>
        <source>M o F</source>
        <translation>M or F</translation>
    </message>
    <message>
        <source>Provincia</source>
        <translation>Province</translation>
    </message>
    <message>
        <source>Codice catastale</source>
        <translation>Cadastral code</translation>
    </message>
    <message>
        <source>Stampa la tessera</source>
        <translation>Prints the card</translation>
    </message>
    <message>
        <source>Chiude il programma</source>
        <translation>Closes the program</translation>
    </message>
    <message>
        <source>Codice fiscale: %1</source>
        <translation>Tax code: %1</translation>
    </message>
    <message>
        <source>Data non valida</source>
        <translation>Date not valid</translation>
    </message>
    <message>
        <source>Provincia %1, codice catastale %2</source>
        <translation>Province %1, cadastral code %2</translation>
    </message>
    <message>
        <source>%1, provincia %2, codice catastale %3</source>
        <translation>%1, province %2, cadastral code %3</translation>
    </message>
    <message>
        <source>%1 comuni possibili: freccia giù per sceglierne uno</source>
        <translation>%1 possible municipalities: Down arrow to choose one</translation>
    </message>
    <message>
        <source>Comuni possibili</source>
        <translation>Possible municipalities</translation>
    </message>
</context>
<context>
    <name>ListWindow</name>
    <message>
        <source>Apri un elenco</source>
        <translation>Open a list</translation>
    </message>
    <message>
        <source>Elenchi (*.xlsx *.ods *.csv *.txt);;Tutti i file (*)</source>
        <translation>Lists (*.xlsx *.ods *.csv *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Quendra - Elenchi</source>
        <translation>Quendra - Lists</translation>
    </message>
    <message>
        <source>Le celle modificate non sono state salvate e andranno perse. Continuare?</source>
        <translation>The edited cells have not been saved and will be lost. Continue?</translation>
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
    <name>files</name>
    <message>
        <source>è un collegamento simbolico di un altro utente</source>
        <translation>it is a symbolic link of another user</translation>
    </message>
    <message>
        <source>non è un file normale (una cartella, una pipe o un dispositivo)</source>
        <translation>it is not a regular file (a folder, a pipe or a device)</translation>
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
    <name>links</name>
    <message>
        <source>Fai clic per visitare il sito</source>
        <translation>Click to visit the web site</translation>
    </message>
</context>
<context>
    <name>list_window::ListModel</name>
    <message>
        <source>saltata: né cognome, né nome, né data</source>
        <translation>skipped: no surname, no name, no date</translation>
    </message>
    <message>
        <source>Codice fiscale (Quendra)</source>
        <translation>Fiscal code (Quendra)</translation>
    </message>
    <message>
        <source>Esito (Quendra)</source>
        <translation>Outcome (Quendra)</translation>
    </message>
</context>
<context>
    <name>list_window::ListWindow</name>
    <message>
        <source>&amp;Apri...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Salva...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>&amp;Esporta problemi...</source>
        <translation>&amp;Export problems...</translation>
    </message>
    <message>
        <source>solo da &amp;controllare</source>
        <translation>only &amp;to check</translation>
    </message>
    <message>
        <source>A&amp;nnulla</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Quendra - Elenchi</source>
        <translation>Quendra - Lists</translation>
    </message>
    <message>
        <source>Elenco</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Apri un elenco</source>
        <translation>Open a list</translation>
    </message>
    <message>
        <source>Salva l&apos;elenco con i codici</source>
        <translation>Save the list with the codes</translation>
    </message>
    <message>
        <source>Esporta le righe da controllare</source>
        <translation>Export the rows to check</translation>
    </message>
    <message>
        <source>Mostra solo le righe da controllare</source>
        <translation>Show only the rows to check</translation>
    </message>
    <message>
        <source>Colonne da indicare</source>
        <translation>Columns to pick</translation>
    </message>
    <message>
        <source>Trascinare qui un elenco (.xlsx, .ods, .csv):
ogni codice fiscale sarà calcolato o verificato.</source>
        <translation>Drop a list here (.xlsx, .ods, .csv):
every fiscal code will be computed or checked.</translation>
    </message>
    <message>
        <source>Avanzamento</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Righe elaborate</source>
        <translation>Rows done</translation>
    </message>
    <message>
        <source>Annulla il lavoro in corso</source>
        <translation>Cancel the work in progress</translation>
    </message>
    <message>
        <source>Lettura di %1...</source>
        <translation>Reading %1...</translation>
    </message>
    <message>
        <source>Annullato: nessun file è stato scritto.</source>
        <translation>Cancelled: no file was written.</translation>
    </message>
    <message>
        <source>Annullato: righe non calcolate.</source>
        <translation>Cancelled: rows not computed.</translation>
    </message>
    <message>
        <source>Colonne non trovate, indicarle:</source>
        <translation>Columns not found, pick them:</translation>
    </message>
    <message>
        <source>Colonna per %1</source>
        <translation>Column for %1</translation>
    </message>
    <message>
        <source>(scegliere)</source>
        <translation>(choose)</translation>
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
        <translation>Export problems</translation>
    </message>
    <message>
        <source>Salva l&apos;elenco</source>
        <translation>Save the list</translation>
    </message>
    <message>
        <source>Salvato in %1.</source>
        <translation>Saved to %1.</translation>
    </message>
    <message>
        <source>lettura</source>
        <translation>reading</translation>
    </message>
    <message>
        <source>%1 righe su %2</source>
        <translation>%1 rows of %2</translation>
    </message>
    <message>
        <source>scrittura</source>
        <translation>writing</translation>
    </message>
    <message>
        <source>Apri &amp;un elenco...</source>
        <translation>Open a &amp;list...</translation>
    </message>
    <message>
        <source>%1 righe: %2 calcolati, %3 corretti, %4 corretti per omocodia, %5 DA CONTROLLARE (%6 con avviso)</source>
        <translation>%1 rows: %2 computed, %3 correct, %4 correct up to omocodia, %5 TO CHECK (%6 with a notice)</translation>
    </message>
    <message>
        <source>&amp;Foglio:</source>
        <translation>S&amp;heet:</translation>
    </message>
    <message>
        <source>Foglio dell&apos;elenco</source>
        <translation>Sheet of the list</translation>
    </message>
    <message>
        <source>C&amp;olonne</source>
        <translation>C&amp;olumns</translation>
    </message>
    <message>
        <source>Mostra le colonne dell&apos;elenco</source>
        <translation>Show the list&apos;s columns</translation>
    </message>
    <message>
        <source>La colonna %1 contiene codici fiscali: indicare la colonna del codice fiscale, o &quot;(nessuna)&quot; per calcolare i codici senza confrontarli.</source>
        <translation>Column %1 holds fiscal codes: pick the fiscal code&apos;s column, or &quot;(none)&quot; to compute the codes without comparing them.</translation>
    </message>
    <message>
        <source>Colonne dell&apos;elenco:</source>
        <translation>The list&apos;s columns:</translation>
    </message>
    <message>
        <source>(nessuna)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>; %1 righe della stessa persona di un&apos;altra</source>
        <translation>; %1 rows of the same person as another</translation>
    </message>
    <message>
        <source>; %1 righe saltate (né cognome, né nome, né data)</source>
        <translation>; %1 rows skipped (no surname, no name, no date)</translation>
    </message>
    <message>
        <source>Nessun codice calcolato: indicare le colonne.</source>
        <translation>No code computed: pick the columns.</translation>
    </message>
</context>
<context>
    <name>lists</name>
    <message>
        <source>Cognome</source>
        <translation>Surname</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Data di nascita</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Sesso</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Luogo di nascita</source>
        <translation>Place of birth</translation>
    </message>
    <message>
        <source>Provincia</source>
        <translation>Province</translation>
    </message>
    <message>
        <source>Codice fiscale</source>
        <translation>Fiscal code</translation>
    </message>
    <message>
        <source>Il file non è testo UTF-16 valido.</source>
        <translation>The file is not valid UTF-16 text.</translation>
    </message>
    <message>
        <source>Il file non è testo UTF-8 valido.</source>
        <translation>The file is not valid UTF-8 text.</translation>
    </message>
    <message>
        <source>Annullato.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Formato non riconosciuto: si aprono file .csv, .txt, .xlsx e .ods.</source>
        <translation>Unknown format: .csv, .txt, .xlsx and .ods files can be opened.</translation>
    </message>
    <message>
        <source>Impossibile aprire %1: %2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>Impossibile leggere %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>Impossibile scrivere %1: %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>lettere del cognome</source>
        <translation>surname letters</translation>
    </message>
    <message>
        <source>lettere del nome</source>
        <translation>name letters</translation>
    </message>
    <message>
        <source>data/sesso</source>
        <translation>date/sex</translation>
    </message>
    <message>
        <source>luogo</source>
        <translation>place</translation>
    </message>
    <message>
        <source>carattere di controllo</source>
        <translation>check character</translation>
    </message>
    <message>
        <source>calcolato</source>
        <translation>computed</translation>
    </message>
    <message>
        <source>corretto</source>
        <translation>correct</translation>
    </message>
    <message>
        <source>corretto (omocodia)</source>
        <translation>correct (omocodia)</translation>
    </message>
    <message>
        <source>DA CONTROLLARE: il codice non è leggibile; Quendra calcola %1</source>
        <translation>TO CHECK: the code is not readable; Quendra computes %1</translation>
    </message>
    <message>
        <source>DA CONTROLLARE: diverso in %1; Quendra calcola %2</source>
        <translation>TO CHECK: differs in %1; Quendra computes %2</translation>
    </message>
    <message>
        <source>DA CONTROLLARE: %1</source>
        <translation>TO CHECK: %1</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile.</source>
        <translation>The file is not a readable spreadsheet.</translation>
    </message>
    <message>
        <source>Impossibile comporre il file.</source>
        <translation>The file cannot be put together.</translation>
    </message>
    <message>
        <source>%1; avviso: %2</source>
        <translation>%1; notice: %2</translation>
    </message>
    <message>
        <source>DA CONTROLLARE: %1, con avviso: %2</source>
        <translation>TO CHECK: %1, with a notice: %2</translation>
    </message>
    <message>
        <source>Il file non ha un foglio %1.</source>
        <translation>The file has no sheet %1.</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile: la parte %1 è danneggiata.</source>
        <translation>The file is not a readable spreadsheet: its part %1 is damaged.</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile: manca la parte %1.</source>
        <translation>The file is not a readable spreadsheet: its part %1 is missing.</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile: la parte %1 vi compare due volte.</source>
        <translation>The file is not a readable spreadsheet: it holds the part %1 twice.</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile: la parte %1 non è XML corretto (riga %2).</source>
        <translation>The file is not a readable spreadsheet: its part %1 is not well-formed XML (line %2).</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile: la parte %1 si espande più di %2 volte o oltre %3 MB.</source>
        <translation>The file is not a readable spreadsheet: its part %1 inflates more than %2 times or past %3 MB.</translation>
    </message>
    <message>
        <source>Il foglio va oltre la riga %1, l&apos;ultima di un foglio di calcolo.</source>
        <translation>The sheet goes past row %1, the last a spreadsheet has.</translation>
    </message>
    <message>
        <source>Il foglio va oltre la colonna %1, l&apos;ultima di un foglio di calcolo.</source>
        <translation>The sheet goes past column %1, the last a spreadsheet has.</translation>
    </message>
    <message>
        <source>Il foglio ha più di %1 celle: troppe per un elenco.</source>
        <translation>The sheet has more than %1 cells: too many for a list.</translation>
    </message>
    <message>
        <source>Una cella di %1 ha più di %2 caratteri.</source>
        <translation>A cell of %1 has more than %2 characters.</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile: la parte %1 ha righe o celle fuori ordine (riga %2).</source>
        <translation>The file is not a readable spreadsheet: its part %1 has rows or cells out of order (row %2).</translation>
    </message>
    <message>
        <source>Il foglio usa le colonne fino a %1: dopo non c&apos;è posto per Codice fiscale ed Esito. Il file non è stato scritto.</source>
        <translation>The sheet uses the columns up to %1: there is no room after them for Codice fiscale and Esito. The file was not written.</translation>
    </message>
    <message>
        <source>Il file non è un foglio di calcolo leggibile: la cella %1 rimanda a un testo condiviso che %2 non ha.</source>
        <translation>The file is not a readable spreadsheet: cell %1 refers to a shared text that %2 does not hold.</translation>
    </message>
    <message>
        <source>DA CONTROLLARE: codice numerico di 11 cifre con cifra di controllo errata; Quendra calcola %1</source>
        <translation>TO CHECK: numeric code of 11 digits with a wrong check digit; Quendra computes %1</translation>
    </message>
    <message>
        <source>DA CONTROLLARE: codice numerico di 11 cifre, provvisorio o di un&apos;organizzazione; Quendra calcola %1</source>
        <translation>TO CHECK: numeric code of 11 digits, temporary or an organisation&apos;s; Quendra computes %1</translation>
    </message>
    <message>
        <source>Memoria insufficiente per questo elenco: nessun file è stato scritto.</source>
        <translation>Not enough memory for this list: no file was written.</translation>
    </message>
    <message>
        <source>cognome e nome scambiati</source>
        <translation>surname and name swapped</translation>
    </message>
    <message>
        <source>la data nell&apos;altro secolo: il codice è di chi è nato il %1</source>
        <translation>the date in the other century: the code is of someone born on %1</translation>
    </message>
    <message>
        <source>dal %1</source>
        <translation>from %1</translation>
    </message>
    <message>
        <source>dal %1 al %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message>
        <source>il codice usa %1, il codice di %2 %3; alla data di nascita il comune aveva %4, che Quendra usa. Un codice fiscale già attribuito resta valido: controllare che sia quello del tesserino.</source>
        <translation>the code uses %1, the code of %2 %3; on the birth date the municipality had %4, which Quendra uses. A fiscal code already given stays valid: check that it is the one on the card.</translation>
    </message>
    <message>
        <source>variante per omocodia con il carattere di controllo errato (%1)</source>
        <translation>omocodia variant with the wrong check character (%1)</translation>
    </message>
    <message>
        <source>un carattere errato: il %1° è %2 invece di %3</source>
        <translation>one wrong character: number %1 is %2 instead of %3</translation>
    </message>
    <message>
        <source>%1; probabile causa: %2</source>
        <translation>%1; likely cause: %2</translation>
    </message>
    <message>
        <source>%1; stessa persona della riga %2</source>
        <translation>%1; same person as row %2</translation>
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
    <message>
        <source>riga %1, </source>
        <translation>row %1, </translation>
    </message>
    <message>
        <source>il file usa solo CR come fine riga</source>
        <translation>the file uses CR alone as line end</translation>
    </message>
    <message>
        <source>%1 righe su %2 non elaborate</source>
        <translation>%1 of %2 rows not processed</translation>
    </message>
    <message>
        <source>attesi 5 campi separati da %1, trovati %2</source>
        <translation>expected 5 fields separated by %1, found %2</translation>
    </message>
    <message>
        <source>riga %1: il file non è UTF-16 valido</source>
        <translation>row %1: the file is not valid UTF-16</translation>
    </message>
    <message>
        <source>il file non è testo UTF-8 né Windows-1252 (forse è UTF-16 senza byte-order mark)</source>
        <translation>the file is neither UTF-8 nor Windows-1252 text (perhaps UTF-16 without a byte-order mark)</translation>
    </message>
    <message>
        <source>riga %1: il file non è UTF-8 valido</source>
        <translation>row %1: the file is not valid UTF-8</translation>
    </message>
    <message>
        <source>riga %1: il file non è UTF-8 né Windows-1252</source>
        <translation>row %1: the file is neither UTF-8 nor Windows-1252</translation>
    </message>
    <message>
        <source>tabulazioni</source>
        <translation>tabs</translation>
    </message>
    <message>
        <source>riga più lunga di %1 byte, non elaborata</source>
        <translation>row longer than %1 bytes, not processed</translation>
    </message>
    <message>
        <source>quendra-cf: %1 righe</source>
        <translation>quendra-cf: %1 rows</translation>
    </message>
    <message>
        <source>l&apos;opzione %1 non si può usare insieme a un&apos;altra forma</source>
        <translation>the option %1 cannot be used together with another form</translation>
    </message>
    <message>
        <source>manca il file dopo --register</source>
        <translation>the file after --register is missing</translation>
    </message>
    <message>
        <source>manca la lingua dopo --lingua</source>
        <translation>the language after --lingua is missing</translation>
    </message>
    <message>
        <source>--lingua vuole it, de o en</source>
        <translation>--lingua takes it, de or en</translation>
    </message>
    <message>
        <source>opzione sconosciuta: %1</source>
        <translation>unknown option: %1</translation>
    </message>
    <message>
        <source>mancano i dati della persona</source>
        <translation>the person&apos;s data are missing</translation>
    </message>
    <message>
        <source>servono 5 argomenti (cognome nome data sesso luogo), ricevuti %1</source>
        <translation>5 arguments needed (surname given-name date sex place), %1 given</translation>
    </message>
    <message>
        <source>--batch legge un solo file</source>
        <translation>--batch reads one file only</translation>
    </message>
    <message>
        <source>--check vuole almeno un codice</source>
        <translation>--check takes at least one code</translation>
    </message>
    <message>
        <source>--decode vuole un solo codice</source>
        <translation>--decode takes exactly one code</translation>
    </message>
    <message>
        <source>quendra-cf: impossibile scrivere il risultato</source>
        <translation>quendra-cf: cannot write the result</translation>
    </message>
    <message>
        <source>quendra-cf: impossibile aprire il file &apos;%1&apos;: è una cartella</source>
        <translation>quendra-cf: cannot open the file &apos;%1&apos;: it is a folder</translation>
    </message>
    <message>
        <source>quendra-cf: impossibile aprire il file &apos;%1&apos;: %2</source>
        <translation>quendra-cf: cannot open the file &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>quendra-cf: errore di lettura dei dati in ingresso</source>
        <translation>quendra-cf: error reading the input</translation>
    </message>
    <message>
        <source>Per l&apos;elenco delle forme: quendra-cf --help</source>
        <translation>For the list of forms: quendra-cf --help</translation>
    </message>
    <message>
        <source>%1 è stato istituito il %2: indicare il comune di nascita di allora.</source>
        <translation>%1 was founded on %2: give the municipality of birth as it was then.</translation>
    </message>
    <message>
        <source>%1 è cessato il %2: indicare il comune di nascita di allora.</source>
        <translation>%1 ceased on %2: give the municipality of birth as it was then.</translation>
    </message>
    <message>
        <source>%1 non esisteva il %2.</source>
        <translation>%1 did not exist on %2.</translation>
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
        <translation>Usage:
  quendra-cf [--register FILE] SURNAME GIVEN-NAME DATE SEX PLACE
  quendra-cf [--register FILE] --batch [FILE]
  quendra-cf [--register FILE] --check CODE...
  quendra-cf [--register FILE] --decode CODE
  quendra-cf --help | --version
  every form also takes --lingua it|de|en

Computes a person&apos;s Italian tax code (codice fiscale) and writes it followed by a
line end:
  quendra-cf Pavoretti Gianfranco 07/09/1975 M Roma
  quendra-cf &quot;De Luca&quot; &quot;Anna Maria&quot; 31/12/2001 F &quot;Castro (LE)&quot;
  DATE     day, month, year: 07/09/1975, 7-9-75, 7 September 1975, 1975-09-07
           (Italian month names too: 7 settembre 1975)
  SEX      M (male) or F (female)
  PLACE    the municipality or state of birth, written in full as in the register
           (upper and lower case alike, accents as Forlì or FORLI&apos;); for
           municipalities of the same name add the province: &quot;Castro (LE)&quot;;
           or the cadastral code: H501
           The code is the one the municipality had on the date of birth
           (Montalcino: F402 until 2016, M378 from 2017); a municipality that did
           not exist that day is refused, with the date it was founded or ceased.

--batch [FILE]
  Reads from FILE (or standard input) rows cognome;nome;data;sesso;luogo
  (surname, given name, date, sex, place) and writes each row with the code as
  one more field. Reads files that Excel saved as CSV, CSV UTF-8 or Unicode Text:
  UTF-8, UTF-16 with BOM or Windows-1252, fields in quotes, separator &quot;;&quot; (or tab
  or &quot;,&quot; when the first row has five fields with it); each row comes back with its
  encoding, its separator and its line end. A first row
  cognome;nome;data;sesso;luogo is the header and gets &quot;codice&quot;.
  A wrong row gets an empty code; the error goes to standard error with the row
  number, and the other rows go on. From a pipe each row gets its answer as soon
  as it is read.
  quendra-cf --batch people.csv &gt; codes.csv

--check CODE...
  Says of each code whether it is valid and, if it is not, what is wrong;
  recognises omocodes (letters L M N P Q R S T U V in place of digits).
  A cadastral code the register does not know, or that was not valid on the date
  of birth, makes the code not valid.
  quendra-cf --check PVRGFR75P07H501A PVRGFR75P07H50MS

--decode CODE
  Writes what the code says: date of birth (for the two-digit year the latest
  date that is not in the future), sex, place of birth with the name and province
  it had on that date (and its name in the other language: BOLZANO / BOZEN).
  quendra-cf --decode PVRGFR75P07H501A

--register FILE
  The register of municipalities to use; without it, Comuni.mdb beside the
  program.

--lingua it|de|en
  The language of the messages (Italian, German, English); without it, the
  desktop&apos;s (QUENDRA_LINGUA, then LANGUAGE, LC_ALL, LC_MESSAGES, LANG), Italian
  when that is neither German nor English.

Exit status: 0 all correct; 1 data, rows or codes not valid;
2 wrong command line, file or register not readable.
</translation>
    </message>
    <message>
        <source>codice catastale %1 non presente nel registro dei comuni</source>
        <translation>cadastral code %1 not in the register of municipalities</translation>
    </message>
    <message>
        <source>codice catastale %1 di %2 (%3) non valido il %4</source>
        <translation>cadastral code %1 of %2 (%3) not valid on %4</translation>
    </message>
    <message>
        <source>%1 del file %2</source>
        <translation>%1 of the file %2</translation>
    </message>
    <message>
        <source>una data che non è nella forma AAAA-MM-GG</source>
        <translation>a date not in the form YYYY-MM-DD</translation>
    </message>
    <message>
        <source>%1 nella tabella %2, riga %3</source>
        <translation>%1 in the table %2, row %3</translation>
    </message>
    <message>
        <source>un nome con caratteri di controllo</source>
        <translation>a name with control characters</translation>
    </message>
    <message>
        <source>una provincia con caratteri di controllo</source>
        <translation>a province with control characters</translation>
    </message>
    <message>
        <source>un codice catastale che non è una lettera e tre cifre</source>
        <translation>a cadastral code that is not a letter and three digits</translation>
    </message>
    <message>
        <source>Impossibile trovare il campo %1 nella tabella %2.</source>
        <translation>Cannot find the field %1 in the table %2.</translation>
    </message>
    <message>
        <source>un periodo che finisce prima di cominciare</source>
        <translation>a period that ends before it begins</translation>
    </message>
    <message>
        <source>La tabella %1 è vuota.</source>
        <translation>The table %1 is empty.</translation>
    </message>
    <message>
        <source>Impossibile trovare il file %1.</source>
        <translation>Cannot find the file %1.</translation>
    </message>
    <message>
        <source>%1 è una cartella, non il file del registro dei comuni.</source>
        <translation>%1 is a folder, not the file of the register of municipalities.</translation>
    </message>
    <message>
        <source>%1 non è un file su disco: il registro dei comuni va letto da un file.</source>
        <translation>%1 is not a file on disk: the register of municipalities must be read from a file.</translation>
    </message>
    <message>
        <source>Impossibile trovare la tabella %1 nel file %2.</source>
        <translation>Cannot find the table %1 in the file %2.</translation>
    </message>
    <message>
        <source>La tabella %1 non contiene comuni.</source>
        <translation>The table %1 holds no municipalities.</translation>
    </message>
    <message>
        <source>Impossibile trovare l&apos;indice %1 nella tabella %2.</source>
        <translation>Cannot find the index %1 in the table %2.</translation>
    </message>
    <message>
        <source>L&apos;indice %1 della tabella %2 non ordina i nomi dei comuni senza distinguere le maiuscole.</source>
        <translation>The index %1 of the table %2 does not order the names of the municipalities regardless of case.</translation>
    </message>
    <message>
        <source>Nessun indice scelto per la ricerca nella tabella %1.</source>
        <translation>No index chosen for searching the table %1.</translation>
    </message>
    <message>
        <source>%1 nella tabella %2</source>
        <translation>%1 in the table %2</translation>
    </message>
    <message>
        <source>Nessun comune corrente nella tabella %1.</source>
        <translation>No current municipality in the table %1.</translation>
    </message>
    <message>
        <source>Il registro dei comuni non è aperto.</source>
        <translation>The register of municipalities is not open.</translation>
    </message>
    <message>
        <source>Il registro dei comuni %1 non è aperto.</source>
        <translation>The register of municipalities %1 is not open.</translation>
    </message>
    <message>
        <source>Impossibile aprire il file %1: accesso negato.</source>
        <translation>Cannot open the file %1: access denied.</translation>
    </message>
    <message>
        <source>Il file %1 non è un database del registro dei comuni.</source>
        <translation>The file %1 is not a database of the register of municipalities.</translation>
    </message>
    <message>
        <source>Il file %1 è danneggiato.</source>
        <translation>The file %1 is damaged.</translation>
    </message>
    <message>
        <source>Il file %1 è danneggiato: %2.</source>
        <translation>The file %1 is damaged: %2.</translation>
    </message>
    <message>
        <source>Il file %1 è bloccato da un altro processo; riprovare più tardi.</source>
        <translation>The file %1 is locked by another process; try again later.</translation>
    </message>
    <message>
        <source>Errore di lettura del file %1 (%2).</source>
        <translation>Error reading the file %1 (%2).</translation>
    </message>
    <message>
        <source>quendra-cf: luogo di nascita non controllato nel registro</source>
        <translation>quendra-cf: place of birth not checked against the register</translation>
    </message>
    <message>
        <source>la cartella non esiste</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>permesso di scrittura negato</source>
        <translation>permission to write denied</translation>
    </message>
    <message>
        <source>impossibile scrivere nella cartella (%1)</source>
        <translation>cannot write in the folder (%1)</translation>
    </message>
    <message>
        <source>il registro scritto non rilegge tutti i comuni</source>
        <translation>the register written does not read back every municipality</translation>
    </message>
    <message>
        <source>il registro scritto non supera il controllo: %1</source>
        <translation>the register written fails the check: %1</translation>
    </message>
    <message>
        <source>impossibile sostituire il registro (%1)</source>
        <translation>cannot replace the register (%1)</translation>
    </message>
    <message>
        <source>nessun comune nel file</source>
        <translation>no municipality in the file</translation>
    </message>
    <message>
        <source>%1: %2 nomi, %3 periodi di validità, aggiornato al %4</source>
        <translation>%1: %2 names, %3 periods of validity, updated to %4</translation>
    </message>
    <message>
        <source>%1: errore: %2</source>
        <translation>%1: error: %2</translation>
    </message>
    <message>
        <source>Il registro %1 non è stato modificato.</source>
        <translation>The register %1 has not been changed.</translation>
    </message>
    <message>
        <source>impossibile leggere il file (%1)</source>
        <translation>cannot read the file (%1)</translation>
    </message>
    <message>
        <source>manca la riga di intestazione</source>
        <translation>the header row is missing</translation>
    </message>
    <message>
        <source>non è un archivio dei comuni ANPR: manca la colonna %1</source>
        <translation>not an ANPR archive of municipalities: the column %1 is missing</translation>
    </message>
    <message>
        <source>%1 campi invece di %2</source>
        <translation>%1 fields instead of %2</translation>
    </message>
    <message>
        <source>CODCATASTALE non valido: %1</source>
        <translation>CODCATASTALE not valid: %1</translation>
    </message>
    <message>
        <source>DATAISTITUZIONE non valida: %1</source>
        <translation>DATAISTITUZIONE not valid: %1</translation>
    </message>
    <message>
        <source>DATACESSAZIONE non valida: %1</source>
        <translation>DATACESSAZIONE not valid: %1</translation>
    </message>
    <message>
        <source>DATACESSAZIONE precede DATAISTITUZIONE</source>
        <translation>DATACESSAZIONE comes before DATAISTITUZIONE</translation>
    </message>
    <message>
        <source>DENOMTRASLITTERATA vuoto o con spazi ai lati</source>
        <translation>DENOMTRASLITTERATA empty or with blanks around it</translation>
    </message>
    <message>
        <source>ALTRADENOMTRASLITTERATA con spazi ai lati</source>
        <translation>ALTRADENOMTRASLITTERATA with blanks around it</translation>
    </message>
    <message>
        <source>SIGLAPROVINCIA non valida: %1</source>
        <translation>SIGLAPROVINCIA not valid: %1</translation>
    </message>
    <message>
        <source>DATAULTIMOAGG non valida: %1</source>
        <translation>DATAULTIMOAGG not valid: %1</translation>
    </message>
    <message>
        <source>NOME vuoto o con spazi ai lati</source>
        <translation>NOME empty or with blanks around it</translation>
    </message>
    <message>
        <source>PROV non valida: %1</source>
        <translation>PROV not valid: %1</translation>
    </message>
    <message>
        <source>COD non valido: %1</source>
        <translation>COD not valid: %1</translation>
    </message>
    <message>
        <source>ATTIVO deve essere 0 o 1</source>
        <translation>ATTIVO must be 0 or 1</translation>
    </message>
    <message>
        <source>impossibile creare il database: %1</source>
        <translation>cannot create the database: %1</translation>
    </message>
    <message>
        <source>intestazione attesa: %1</source>
        <translation>header expected: %1</translation>
    </message>
    <message>
        <source>%1 non era un comune il %2 (%3): il codice usa %4, come l&apos;Agenzia delle Entrate lo attribuisce a chi ha %5 nell&apos;atto di nascita. Se l&apos;atto indica un altro comune, usare quello.</source>
        <translation>%1 was not a municipality on %2 (%3): the code uses %4, as the Agenzia delle Entrate gives it to those whose birth certificate names %5. If the certificate names another municipality, give that one.</translation>
    </message>
    <message>
        <source>lo fu fino al %1 e di nuovo dal %2</source>
        <translation>it was one until %1 and again from %2</translation>
    </message>
    <message>
        <source>lo fu dal %1</source>
        <translation>it has been one since %1</translation>
    </message>
    <message>
        <source>%1 righe su %2 elaborate con un avviso</source>
        <translation>%1 of %2 rows processed with a notice</translation>
    </message>
    <message>
        <source>servono %1 campi separati da &apos;;&apos;</source>
        <translation>%1 fields separated by &apos;;&apos; needed</translation>
    </message>
    <message>
        <source>PRINCIPALE deve essere 0 o 1</source>
        <translation>PRINCIPALE must be 0 or 1</translation>
    </message>
    <message>
        <source>un valore mancante o non di testo in %1</source>
        <translation>a missing or non-text value in %1</translation>
    </message>
    <message>
        <source>un valore diverso da 0 e 1 in %1</source>
        <translation>a value other than 0 and 1 in %1</translation>
    </message>
    <message>
        <source>quendra-cf: input chiuso</source>
        <translation>quendra-cf: input closed</translation>
    </message>
    <message>
        <source>quendra-cf: output chiuso</source>
        <translation>quendra-cf: output closed</translation>
    </message>
    <message>
        <source>uso: quendra-register-builder [--fonti CARTELLA] [--aggiorna ANPR_archivio_comuni.csv [--forza]] [--out FILE]</source>
        <translation>usage: quendra-register-builder [--fonti FOLDER] [--aggiorna ANPR_archivio_comuni.csv [--forza]] [--out FILE]</translation>
    </message>
    <message>
        <source>e altri %1</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>%1 codici del registro attuale mancano%2; comuni attuali: %3 invece di %4</source>
        <translation>%1 codes of the current register missing%2; current municipalities: %3 instead of %4</translation>
    </message>
    <message>
        <source>l&apos;archivio è incompleto: %1 (--forza per accettarlo)</source>
        <translation>the archive is incomplete: %1 (--forza to accept it)</translation>
    </message>
    <message>
        <source>--forza: %1</source>
        <translation>--forza: %1</translation>
    </message>
    <message>
        <source>%1: avviso: proprietario e gruppo non mantenuti (%2:%3): %4</source>
        <translation>%1: warning: owner and group not kept (%2:%3): %4</translation>
    </message>
    <message>
        <source>è una cartella, non il file del registro</source>
        <translation>is a folder, not the register&apos;s file</translation>
    </message>
    <message>
        <source>file di oltre %1 MB: non è un archivio dei comuni</source>
        <translation>file over %1 MB: not an archive of municipalities</translation>
    </message>
    <message>
        <source>nome di oltre %1 caratteri</source>
        <translation>name of more than %1 characters</translation>
    </message>
    <message>
        <source>nome con lettere minuscole: %1</source>
        <translation>name with lower-case letters: %1</translation>
    </message>
    <message>
        <source>nome con parentesi: %1</source>
        <translation>name with parentheses: %1</translation>
    </message>
    <message>
        <source>nome con caratteri di controllo</source>
        <translation>name with control characters</translation>
    </message>
    <message>
        <source>%1 fuori dal periodo %2 - %3: %4</source>
        <translation>%1 outside the period %2 - %3: %4</translation>
    </message>
    <message>
        <source>manca il file dopo --out</source>
        <translation>file missing after --out</translation>
    </message>
    <message>
        <source>--out vale solo con --batch</source>
        <translation>--out only goes with --batch</translation>
    </message>
    <message>
        <source>un foglio .xlsx o .ods si scrive con --out FILE</source>
        <translation>an .xlsx or .ods sheet is written with --out FILE</translation>
    </message>
    <message>
        <source>--out vuole il file dell&apos;elenco dopo --batch</source>
        <translation>--out needs the list&apos;s file after --batch</translation>
    </message>
    <message>
        <source>--out vuole un file dello stesso formato di &apos;%1&apos;</source>
        <translation>--out needs a file in the same format as &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--out non può essere il file letto: l&apos;elenco resta com&apos;è</source>
        <translation>--out cannot be the file read: the list stays as it is</translation>
    </message>
    <message>
        <source>colonne non trovate in &apos;%1&apos;: %2</source>
        <translation>columns not found in &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>quendra-cf: %1 righe: %2 calcolate, %3 corrette, %4 da controllare
</source>
        <translation>quendra-cf: %1 rows: %2 computed, %3 correct, %4 to check
</translation>
    </message>
    <message>
        <source>Errore di scrittura del file %1 (%2).</source>
        <translation>Error writing the file %1 (%2).</translation>
    </message>
    <message>
        <source>manca il foglio dopo --foglio</source>
        <translation>sheet missing after --foglio</translation>
    </message>
    <message>
        <source>--foglio vale solo con --batch</source>
        <translation>--foglio only works with --batch</translation>
    </message>
    <message>
        <source>--foglio vale solo per un foglio .xlsx o .ods</source>
        <translation>--foglio only works for an .xlsx or .ods sheet</translation>
    </message>
    <message>
        <source>foglio &apos;%1&apos; non trovato in &apos;%2&apos;; fogli: %3</source>
        <translation>sheet &apos;%1&apos; not found in &apos;%2&apos;; sheets: %3</translation>
    </message>
    <message>
        <source>%1: corretto nella forma, luogo di nascita non verificato
</source>
        <translation>%1: well-formed, birthplace not verified
</translation>
    </message>
    <message>
        <source>La data di nascita %1 è di oltre 110 anni fa: controllare l&apos;anno.</source>
        <translation>The date of birth %1 is more than 110 years ago: please check the year.</translation>
    </message>
    <message>
        <source>la tabella %1 ha una colonna %2 che il registro non prevede</source>
        <translation>table %1 has a column %2 the register does not provide for</translation>
    </message>
    <message>
        <source>un valore di più di %1 caratteri</source>
        <translation>a value of more than %1 characters</translation>
    </message>
    <message>
        <source>posizione %1: %2 in un codice numerico di 11 cifre</source>
        <translation>position %1: %2 in a numeric code of 11 digits</translation>
    </message>
    <message>
        <source>cifra di controllo %1 errata: dovrebbe essere %2</source>
        <translation>check digit %1 wrong: it should be %2</translation>
    </message>
    <message>
        <source>codice numerico di 11 cifre: il codice provvisorio di una persona in attesa del codice fiscale, o il codice fiscale di un&apos;organizzazione (società, ente)</source>
        <translation>numeric code of 11 digits: the temporary code of a person awaiting a fiscal code, or the fiscal code of an organisation (company, body)</translation>
    </message>
    <message>
        <source>Tipo: %1</source>
        <translation>Kind: %1</translation>
    </message>
    <message>
        <source>Cifra di controllo: %1</source>
        <translation>Check digit: %1</translation>
    </message>
    <message>
        <source>la colonna %1%2 di &apos;%3&apos; contiene codici fiscali, ma nessuna colonna è intitolata come codice fiscale: intitolarla &quot;Codice fiscale&quot;</source>
        <translation>column %1%2 of &apos;%3&apos; holds fiscal codes, but no column is titled as the fiscal code: title it &quot;Codice fiscale&quot;</translation>
    </message>
    <message>
        <source>%1 righe saltate: né cognome, né nome, né data di nascita
</source>
        <translation>%1 rows skipped: no surname, no name, no birth date
</translation>
    </message>
    <message>
        <source>%1 è passato a un altro stato il %2: chi vi è nato dopo è nato all&apos;estero, indicare lo stato di allora.</source>
        <translation>%1 passed to another state on %2: whoever was born there later was born abroad; give the state of that time.</translation>
    </message>
    <message>
        <source>%1 si chiamava %2 il %3.</source>
        <translation>On %3, %1 was called %2.</translation>
    </message>
    <message>
        <source>Se si tratta di %1, passato a un altro stato il %2, la nascita è all&apos;estero: indicare lo stato di allora.</source>
        <translation>If %1 is meant, which passed to another state on %2, the birth was abroad: give the state of that time.</translation>
    </message>
    <message>
        <source>la prima riga dà le colonne in un altro ordine: servono cognome, nome, data, sesso e luogo in quest&apos;ordine, oppure --out FILE</source>
        <translation>the first line gives the columns in another order: surname, name, date, sex and place are needed in this order, or --out FILE</translation>
    </message>
    <message>
        <source>%1 righe della stessa persona di una riga precedente
</source>
        <translation>%1 rows of the same person as an earlier row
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
        <translation>--batch FILE --out OUTPUT [--foglio N|NAME]
  A list in an Excel (.xlsx) or LibreOffice (.ods) sheet, the first one or the
  one given with --foglio (its number, 1 the first, or its name), or in
  a CSV: the columns are found by their header, sought in the first rows, in
  Italian, German or English (Surname, First name, Date of birth, Sex, Place of
  birth, Province, Fiscal code), the codes&apos; column by its content too; without
  a header, the five columns in order. OUTPUT is the same file, in the same
  format, with two columns more: &quot;Codice fiscale (Quendra)&quot; and &quot;Esito
  (Quendra)&quot; (computed, correct, correct (omocodia), or TO CHECK with the
  reason: a code in the file is verified), rewritten in place in a file saved
  so before. Rows without surname, name and date (totals, notes) are skipped.
  The rows to check, those of the same person and the summary go to standard
  error.
  quendra-cf --batch class.xlsx --out class-codici.xlsx
  quendra-cf --batch school.ods --foglio Iscritti --out school-codici.ods
</translation>
    </message>
    <message>
        <source>una lingua che non è it, en o de</source>
        <translation>a language that is not it, en or de</translation>
    </message>
    <message>
        <source>ISO3 non valido: %1</source>
        <translation>ISO3 not valid: %1</translation>
    </message>
    <message>
        <source>non è un catalogo di messaggi .mo</source>
        <translation>not a .mo message catalogue</translation>
    </message>
    <message>
        <source>non è l&apos;elenco ISO 3166-1 di iso-codes</source>
        <translation>not iso-codes&apos; ISO 3166-1 list</translation>
    </message>
    <message>
        <source>%1: nome ufficiale %2.</source>
        <translation>%1: official name %2.</translation>
    </message>
    <message>
        <source>impossibile legare l&apos;indice del registro al file scritto</source>
        <translation>the register&apos;s index cannot be tied to the file written</translation>
    </message>
    <message>
        <source>Memoria esaurita.</source>
        <translation>Out of memory.</translation>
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

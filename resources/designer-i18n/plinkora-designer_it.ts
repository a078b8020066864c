<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>plk::GameLink</name>
    <message>
        <source>The game cannot be found. Start Plinkora once, so that it notes where it is, then try again.</source>
        <translation>Il gioco non si trova. Avvia Plinkora una volta, così annota dove si trova, poi riprova.</translation>
    </message>
    <message>
        <source>The game&apos;s save folder %1 does not exist. Choose one in the game&apos;s configuration (Ctrl+C), then try again.</source>
        <translation>La cartella di salvataggio del gioco, %1, non esiste. Scegline una nelle opzioni del gioco (Ctrl+C), poi riprova.</translation>
    </message>
    <message>
        <source>The game type needs a name before the game can open it.</source>
        <translation>Il tipo di gioco deve avere un nome perché il gioco possa aprirlo.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be a file name in the game&apos;s save folder: it must not hold /, \, .. or control characters.</source>
        <translation>Il nome «%1» non può essere un nome di file nella cartella di salvataggio del gioco: non deve contenere /, \, .. né caratteri di controllo.</translation>
    </message>
    <message>
        <source>The name &quot;default&quot; belongs to the game&apos;s built-in game type; choose another.</source>
        <translation>Il nome «default» appartiene al tipo di gioco integrato; scegline un altro.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; holds a full stop; the game&apos;s menu would list it only up to it. Choose a name without one.</source>
        <translation>Il nome «%1» contiene un punto; il menu del gioco lo mostrerebbe solo fino a lì. Scegli un nome senza punti.</translation>
    </message>
    <message>
        <source>The name is too long for a file name.</source>
        <translation>Il nome è troppo lungo per un nome di file.</translation>
    </message>
    <message>
        <source>The game type could not be saved as %1: %2</source>
        <translation>Impossibile salvare il tipo di gioco come %1: %2</translation>
    </message>
    <message>
        <source>The game type was saved as %1, but the game&apos;s settings could not be written: %2</source>
        <translation>Il tipo di gioco è stato salvato come %1, ma non è stato possibile scrivere le impostazioni del gioco: %2</translation>
    </message>
    <message>
        <source>The game type was saved as %1, but the game %2 could not be started.</source>
        <translation>Il tipo di gioco è stato salvato come %1, ma non è stato possibile avviare il gioco %2.</translation>
    </message>
</context>
<context>
    <name>plk::PictureImport</name>
    <message>
        <source>%1 is no SVG picture that can be drawn.</source>
        <translation>%1 non è un&apos;immagine SVG che si possa disegnare.</translation>
    </message>
    <message>
        <source>%1 would be drawn %2 × %3 pixels, which is too large.</source>
        <translation>%1 misurerebbe %2 × %3 pixel, troppo grande.</translation>
    </message>
    <message>
        <source>%1 is a damaged or too large JPEG picture.</source>
        <translation>%1 è un&apos;immagine JPEG danneggiata o troppo grande.</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels, which is too large.</source>
        <translation>%1 misura %2 × %3 pixel, troppo grande.</translation>
    </message>
    <message>
        <source>%1 is a damaged picture.</source>
        <translation>%1 è un&apos;immagine danneggiata.</translation>
    </message>
    <message>
        <source>%1 is a damaged picture: %2</source>
        <translation>%1 è un&apos;immagine danneggiata: %2</translation>
    </message>
    <message>
        <source>%1 is no PNG, JPEG, BMP or SVG picture.</source>
        <translation>%1 non è un&apos;immagine PNG, JPEG, BMP o SVG.</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>Impossibile leggere %1: %2</translation>
    </message>
    <message>
        <source>Scale the picture?</source>
        <translation>Ridimensionare l&apos;immagine?</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels, but tiles are %4 × %5. Scaled, it becomes %6 tile(s):</source>
        <translation>%1 misura %2 × %3 pixel, ma le tessere sono %4 × %5. Ridimensionata, dà questo numero di tessere: %6</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Prima</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Dopo</translation>
    </message>
    <message>
        <source>Take scaled</source>
        <translation>Usa ridimensionata</translation>
    </message>
    <message>
        <source>%1 is no WAV sound (RIFF WAVE). Game types hold WAV sounds only: convert it to WAV first.</source>
        <translation>%1 non è un suono WAV (RIFF WAVE). I tipi di gioco contengono solo suoni WAV: convertilo prima in WAV.</translation>
    </message>
</context>
<context>
    <name>plk::TDesignerWindow</name>
    <message>
        <source>New game</source>
        <translation>Nuova partita</translation>
    </message>
    <message>
        <source>Game won</source>
        <translation>Partita vinta</translation>
    </message>
    <message>
        <source>Game over</source>
        <translation>Partita finita</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Mossa</translation>
    </message>
    <message>
        <source>No move</source>
        <translation>Mossa impossibile</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Ricomincia</translation>
    </message>
    <message>
        <source>Bomb</source>
        <translation>Bomba</translation>
    </message>
    <message>
        <source>Row to the left</source>
        <translation>Riga a sinistra</translation>
    </message>
    <message>
        <source>Row to the right</source>
        <translation>Riga a destra</translation>
    </message>
    <message>
        <source>Column upwards</source>
        <translation>Colonna in su</translation>
    </message>
    <message>
        <source>Column down</source>
        <translation>Colonna in giù</translation>
    </message>
    <message>
        <source>Bonus</source>
        <translation>Bonus</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Divisore</translation>
    </message>
    <message>
        <source>Game types (*.plk);;All files (*)</source>
        <translation>Tipi di gioco (*.plk);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.bmp *.svg);;All files (*)</source>
        <translation>Immagini (*.png *.jpg *.jpeg *.bmp *.svg);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved. Save them?</source>
        <translation>%1 ha modifiche non salvate. Salvarle?</translation>
    </message>
    <message>
        <source>&lt;b&gt;Preview&lt;/b&gt; — play it with the mouse</source>
        <translation>&lt;b&gt;Anteprima&lt;/b&gt; — gioca con il mouse</translation>
    </message>
    <message>
        <source>Deal again</source>
        <translation>Ridistribuisci</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Controlli</translation>
    </message>
    <message>
        <source>Game type</source>
        <translation>Tipo di gioco</translation>
    </message>
    <message>
        <source>https://scores.example.org/plinkora/ (empty: no web score list)</source>
        <translation>https://scores.example.org/plinkora/ (vuoto: nessuna classifica online)</translation>
    </message>
    <message>
        <source>Marked as a default game (the game does not act on it)</source>
        <translation>Segnato come gioco predefinito (il gioco lo ignora)</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nome:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Descrizione:</translation>
    </message>
    <message>
        <source>Web score address:</source>
        <translation>Classifica online:</translation>
    </message>
    <message>
        <source>Change name</source>
        <translation>Modifica nome</translation>
    </message>
    <message>
        <source>Change description</source>
        <translation>Modifica descrizione</translation>
    </message>
    <message>
        <source>Change web score address</source>
        <translation>Modifica indirizzo classifica</translation>
    </message>
    <message>
        <source>Change default flag</source>
        <translation>Modifica segno predefinito</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Tabellone</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Colori:</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>Righe:</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>Colonne:</translation>
    </message>
    <message>
        <source>Tile height (pixels):</source>
        <translation>Altezza tessera (px):</translation>
    </message>
    <message>
        <source>Tile width (pixels):</source>
        <translation>Larghezza tessera (px):</translation>
    </message>
    <message>
        <source>Frames per animation:</source>
        <translation>Fotogrammi per animazione:</translation>
    </message>
    <message>
        <source>Change colours</source>
        <translation>Modifica colori</translation>
    </message>
    <message>
        <source>Change rows</source>
        <translation>Modifica righe</translation>
    </message>
    <message>
        <source>Change columns</source>
        <translation>Modifica colonne</translation>
    </message>
    <message>
        <source>Change tile height</source>
        <translation>Modifica altezza tessera</translation>
    </message>
    <message>
        <source>Change tile width</source>
        <translation>Modifica larghezza tessera</translation>
    </message>
    <message>
        <source>Change frames per animation</source>
        <translation>Modifica fotogrammi per animazione</translation>
    </message>
    <message>
        <source>Animation pictures</source>
        <translation>Immagini dell&apos;animazione</translation>
    </message>
    <message>
        <source>Tile pictures</source>
        <translation>Immagini delle tessere</translation>
    </message>
    <message>
        <source>One picture per colour, then one per enabled action tile. Magenta (255, 0, 255) is see-through. A strip of several pictures side by side becomes several tiles.</source>
        <translation>Un&apos;immagine per colore, poi una per ogni tessera azione attiva. Il magenta (255, 0, 255) è trasparente. Una striscia di più immagini affiancate diventa più tessere.</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importa…</translation>
    </message>
    <message>
        <source>Import pictures</source>
        <translation>Importa immagini</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Sostituisci…</translation>
    </message>
    <message>
        <source>Replace the picture</source>
        <translation>Sostituisci l&apos;immagine</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Remove picture</source>
        <translation>Rimuovi immagine</translation>
    </message>
    <message>
        <source>◀ Move</source>
        <translation>◀ Sposta</translation>
    </message>
    <message>
        <source>Move ▶</source>
        <translation>Sposta ▶</translation>
    </message>
    <message>
        <source>Move picture</source>
        <translation>Sposta immagine</translation>
    </message>
    <message>
        <source>Fit to the tile size</source>
        <translation>Adatta alla tessera</translation>
    </message>
    <message>
        <source>Fit pictures to the tile size</source>
        <translation>Adatta immagini alla tessera</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Sfondo</translation>
    </message>
    <message>
        <source>Fit to the board</source>
        <translation>Adatta al tabellone</translation>
    </message>
    <message>
        <source>The game draws the background unscaled from the top left corner: stretch it to the board&apos;s size.</source>
        <translation>Il gioco disegna lo sfondo senza ridimensionarlo dall&apos;angolo in alto a sinistra: adattalo alle misure del tabellone.</translation>
    </message>
    <message>
        <source>JPEG (small files)</source>
        <translation>JPEG (file piccoli)</translation>
    </message>
    <message>
        <source>Bitmap (exact pixels)</source>
        <translation>Bitmap (pixel esatti)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nessuno</translation>
    </message>
    <message>
        <source>Tiles over the background picture</source>
        <translation>Tessere sopra l&apos;immagine di sfondo</translation>
    </message>
    <message>
        <source>Tiles on the background colour; the picture shows where tiles have gone</source>
        <translation>Tessere sul colore di sfondo; l&apos;immagine appare dove le tessere non ci sono più</translation>
    </message>
    <message>
        <source>Stored as:</source>
        <translation>Salvato come:</translation>
    </message>
    <message>
        <source>Background colour:</source>
        <translation>Colore di sfondo:</translation>
    </message>
    <message>
        <source>Drawing:</source>
        <translation>Disegno:</translation>
    </message>
    <message>
        <source>Import a background</source>
        <translation>Importa uno sfondo</translation>
    </message>
    <message>
        <source>Fit background</source>
        <translation>Adatta sfondo</translation>
    </message>
    <message>
        <source>Remove background</source>
        <translation>Rimuovi sfondo</translation>
    </message>
    <message>
        <source>Change background kind</source>
        <translation>Modifica formato sfondo</translation>
    </message>
    <message>
        <source>Change background colour</source>
        <translation>Modifica colore di sfondo</translation>
    </message>
    <message>
        <source>Change drawing</source>
        <translation>Modifica disegno</translation>
    </message>
    <message>
        <source>Sounds (WAV)</source>
        <translation>Suoni (WAV)</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Riproduci</translation>
    </message>
    <message>
        <source>Import a sound</source>
        <translation>Importa un suono</translation>
    </message>
    <message>
        <source>WAV sounds (*.wav);;All files (*)</source>
        <translation>Suoni WAV (*.wav);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Remove sound</source>
        <translation>Rimuovi suono</translation>
    </message>
    <message>
        <source>Removal animation</source>
        <translation>Animazione di rimozione</translation>
    </message>
    <message>
        <source>Removed tiles play the pictures below instead of shrinking</source>
        <translation>Le tessere rimosse mostrano le immagini sotto invece di rimpicciolirsi</translation>
    </message>
    <message>
        <source>Undo plays them backwards</source>
        <translation>Annulla le riproduce al contrario</translation>
    </message>
    <message>
        <source>One sequence per colour</source>
        <translation>Una sequenza per colore</translation>
    </message>
    <message>
        <source>Pictures per sequence:</source>
        <translation>Immagini per sequenza:</translation>
    </message>
    <message>
        <source>Change removal animation</source>
        <translation>Modifica animazione di rimozione</translation>
    </message>
    <message>
        <source>Change undo animation</source>
        <translation>Modifica animazione di annullamento</translation>
    </message>
    <message>
        <source>Change animation per colour</source>
        <translation>Modifica animazione per colore</translation>
    </message>
    <message>
        <source>Change animation pictures</source>
        <translation>Modifica immagini dell&apos;animazione</translation>
    </message>
    <message>
        <source>Action tiles</source>
        <translation>Tessere azione</translation>
    </message>
    <message>
        <source>Action tiles appear</source>
        <translation>Compaiono tessere azione</translation>
    </message>
    <message>
        <source>Change action tiles</source>
        <translation>Modifica tessere azione</translation>
    </message>
    <message>
        <source>About one tile in this many becomes an action tile (0 and 1: none).</source>
        <translation>Circa una tessera su tante diventa una tessera azione (0 e 1: nessuna).</translation>
    </message>
    <message>
        <source>One tile in:</source>
        <translation>Una tessera su:</translation>
    </message>
    <message>
        <source>Change action tile chance</source>
        <translation>Modifica frequenza tessere azione</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuovo</translation>
    </message>
    <message>
        <source>New &amp;from…</source>
        <translation>Nuovo &amp;da…</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Apri…</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>Apri &amp;recenti</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salva</translation>
    </message>
    <message>
        <source>Save &amp;as…</source>
        <translation>Sa&amp;lva con nome…</translation>
    </message>
    <message>
        <source>&amp;Try it in the game</source>
        <translation>&amp;Prova nel gioco</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Ripeti</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Anteprima</translation>
    </message>
    <message>
        <source>&amp;Deal again</source>
        <translation>&amp;Ridistribuisci</translation>
    </message>
    <message>
        <source>No background picture</source>
        <translation>Nessuna immagine di sfondo</translation>
    </message>
    <message>
        <source>A background the designer cannot show</source>
        <translation>Uno sfondo che l&apos;editor non può mostrare</translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 pixel</translation>
    </message>
    <message>
        <source>No colour</source>
        <translation>Nessun colore</translation>
    </message>
    <message>
        <source>none</source>
        <translation>nessuno</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 byte</translation>
    </message>
    <message>
        <source>Colour %1, %2</source>
        <translation>Colore %1, %2</translation>
    </message>
    <message>
        <source>Picture %1</source>
        <translation>Immagine %1</translation>
    </message>
    <message>
        <source>Colour %1</source>
        <translation>Colore %1</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>Non usata</translation>
    </message>
    <message>
        <source>Colour %1
missing</source>
        <translation>Colore %1
mancante</translation>
    </message>
    <message>
        <source>%1
missing</source>
        <translation>%1
mancante</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Errore: %1</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Avviso: %1</translation>
    </message>
    <message>
        <source>No problems: the game takes this game type as it is.</source>
        <translation>Nessun problema: il gioco accetta questo tipo di gioco così com&apos;è.</translation>
    </message>
    <message>
        <source>Errors: %1, warnings: %2. Errors make the game show its default game instead, so they must be fixed before saving. Double-click one to go to its field.</source>
        <translation>Errori: %1, avvisi: %2. Con errori il gioco mostra il suo gioco predefinito: correggili prima di salvare. Doppio clic per andare al campo.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Senza titolo</translation>
    </message>
    <message>
        <source>Set the tile width and height before importing pictures.</source>
        <translation>Imposta larghezza e altezza delle tessere prima di importare immagini.</translation>
    </message>
    <message>
        <source>Replace picture</source>
        <translation>Sostituisci immagine</translation>
    </message>
    <message>
        <source>Import picture</source>
        <translation>Importa immagine</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>Impossibile leggere %1: %2</translation>
    </message>
    <message>
        <source>Import background</source>
        <translation>Importa sfondo</translation>
    </message>
    <message>
        <source>Import sound</source>
        <translation>Importa suono</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 aperto</translation>
    </message>
    <message>
        <source>%1 is not saved: the game would show its default game instead. Fix the errors in the checks panel first; the first one: %2</source>
        <translation>%1 non è stato salvato: il gioco mostrerebbe al suo posto il gioco predefinito. Correggi prima gli errori nel pannello Controlli; il primo: %2</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 salvato</translation>
    </message>
    <message>
        <source>Open a game type</source>
        <translation>Apri un tipo di gioco</translation>
    </message>
    <message>
        <source>Save the game type</source>
        <translation>Salva il tipo di gioco</translation>
    </message>
    <message>
        <source>The game would show its default game instead of this game type: fix the errors in the checks panel first.</source>
        <translation>Il gioco mostrerebbe il gioco predefinito al posto di questo tipo di gioco: correggi prima gli errori nel pannello Controlli.</translation>
    </message>
    <message>
        <source>The game already has a game type %1. Replace it with this one?</source>
        <translation>Il gioco ha già un tipo di gioco %1. Sostituirlo con questo?</translation>
    </message>
    <message>
        <source>The game starts with %1.</source>
        <translation>Il gioco si avvia con %1.</translation>
    </message>
    <message>
        <source>The game plays %1 now.</source>
        <translation>Ora il gioco usa %1.</translation>
    </message>
    <message>
        <source>The list of recent files could not be written: %1</source>
        <translation>Impossibile scrivere l&apos;elenco dei file recenti: %1</translation>
    </message>
</context>
<context>
    <name>plk::TNewFromDialog</name>
    <message>
        <source>New from…</source>
        <translation>Nuovo da…</translation>
    </message>
    <message>
        <source>The built-in default game</source>
        <translation>Il gioco predefinito integrato</translation>
    </message>
    <message>
        <source>A game type file…</source>
        <translation>Un file di tipo di gioco…</translation>
    </message>
    <message>
        <source>Start from:</source>
        <translation>Parti da:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nome:</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>Righe:</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>Colonne:</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Colori:</translation>
    </message>
    <message>
        <source>%1 (mine)</source>
        <translation>%1 (mio)</translation>
    </message>
    <message>
        <source>Start from a game type</source>
        <translation>Parti da un tipo di gioco</translation>
    </message>
    <message>
        <source>Game types (*.plk)</source>
        <translation>Tipi di gioco (*.plk)</translation>
    </message>
    <message>
        <source>The new game type needs a name.</source>
        <translation>Il nuovo tipo di gioco deve avere un nome.</translation>
    </message>
</context>
<context>
    <name>plk::TPreviewBoard</name>
    <message>
        <source>The game cannot read this game type and would show its default game instead.</source>
        <translation>Il gioco non può leggere questo tipo di gioco e mostrerebbe al suo posto il gioco predefinito.</translation>
    </message>
    <message>
        <source>Nothing to deal: rows, columns, colours and the tile size must all be above 0.</source>
        <translation>Niente da distribuire: righe, colonne, colori e dimensioni delle tessere devono essere tutti sopra 0.</translation>
    </message>
    <message>
        <source>The board is too large for the preview.</source>
        <translation>Il tabellone è troppo grande per l&apos;anteprima.</translation>
    </message>
    <message>
        <source>The game has only %1 tile picture(s) of the right size for %2 colours: some tiles stay blank.</source>
        <translation>Immagini di tessera della misura giusta: %1, per %2 colori: alcune tessere restano vuote.</translation>
    </message>
    <message>
        <source>Board cleared. Deal again to play on.</source>
        <translation>Tabellone svuotato. Ridistribuisci per continuare.</translation>
    </message>
    <message>
        <source>No group left. Deal again to play on.</source>
        <translation>Nessun gruppo rimasto. Ridistribuisci per continuare.</translation>
    </message>
</context>
</TS>

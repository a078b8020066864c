<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>plk::GameLink</name>
    <message>
        <source>The game cannot be found. Start Plinkora once, so that it notes where it is, then try again.</source>
        <translation>Nie można znaleźć gry. Uruchom Plinkorę raz, aby zapamiętała, gdzie jest, i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>The game&apos;s save folder %1 does not exist. Choose one in the game&apos;s configuration (Ctrl+C), then try again.</source>
        <translation>Folder zapisu gry %1 nie istnieje. Wybierz folder w ustawieniach gry (Ctrl+C) i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>The game type needs a name before the game can open it.</source>
        <translation>Typ gry musi mieć nazwę, zanim gra będzie mogła go otworzyć.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be a file name in the game&apos;s save folder: it must not hold /, \, .. or control characters.</source>
        <translation>Nazwa „%1” nie może być nazwą pliku w folderze zapisu gry: nie może zawierać /, \, .. ani znaków sterujących.</translation>
    </message>
    <message>
        <source>The name &quot;default&quot; belongs to the game&apos;s built-in game type; choose another.</source>
        <translation>Nazwa „default” należy do wbudowanego typu gry; wybierz inną.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; holds a full stop; the game&apos;s menu would list it only up to it. Choose a name without one.</source>
        <translation>Nazwa „%1” zawiera kropkę; menu gry pokazałoby ją tylko do niej. Wybierz nazwę bez kropki.</translation>
    </message>
    <message>
        <source>The name is too long for a file name.</source>
        <translation>Nazwa jest za długa na nazwę pliku.</translation>
    </message>
    <message>
        <source>The game type could not be saved as %1: %2</source>
        <translation>Nie udało się zapisać typu gry jako %1: %2</translation>
    </message>
    <message>
        <source>The game type was saved as %1, but the game&apos;s settings could not be written: %2</source>
        <translation>Typ gry zapisano jako %1, ale nie udało się zapisać ustawień gry: %2</translation>
    </message>
    <message>
        <source>The game type was saved as %1, but the game %2 could not be started.</source>
        <translation>Typ gry zapisano jako %1, ale nie udało się uruchomić gry %2.</translation>
    </message>
</context>
<context>
    <name>plk::PictureImport</name>
    <message>
        <source>%1 is no SVG picture that can be drawn.</source>
        <translation>%1 nie jest obrazem SVG, który da się narysować.</translation>
    </message>
    <message>
        <source>%1 would be drawn %2 × %3 pixels, which is too large.</source>
        <translation>%1 miałby %2 × %3 pikseli, to za dużo.</translation>
    </message>
    <message>
        <source>%1 is a damaged or too large JPEG picture.</source>
        <translation>%1 to uszkodzony lub zbyt duży obraz JPEG.</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels, which is too large.</source>
        <translation>%1 ma %2 × %3 pikseli, to za dużo.</translation>
    </message>
    <message>
        <source>%1 is a damaged picture.</source>
        <translation>%1 to uszkodzony obraz.</translation>
    </message>
    <message>
        <source>%1 is a damaged picture: %2</source>
        <translation>%1 to uszkodzony obraz: %2</translation>
    </message>
    <message>
        <source>%1 is no PNG, JPEG, BMP or SVG picture.</source>
        <translation>%1 nie jest obrazem PNG, JPEG, BMP ani SVG.</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>Nie udało się odczytać %1: %2</translation>
    </message>
    <message>
        <source>Scale the picture?</source>
        <translation>Przeskalować obraz?</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels, but tiles are %4 × %5. Scaled, it becomes %6 tile(s):</source>
        <translation>%1 ma %2 × %3 pikseli, a klocki mają %4 × %5. Po przeskalowaniu liczba klocków: %6</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Przed</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Po</translation>
    </message>
    <message>
        <source>Take scaled</source>
        <translation>Użyj przeskalowanego</translation>
    </message>
    <message>
        <source>%1 is no WAV sound (RIFF WAVE). Game types hold WAV sounds only: convert it to WAV first.</source>
        <translation>%1 nie jest dźwiękiem WAV (RIFF WAVE). Typy gry zawierają tylko dźwięki WAV: najpierw przekonwertuj go na WAV.</translation>
    </message>
</context>
<context>
    <name>plk::TDesignerWindow</name>
    <message>
        <source>New game</source>
        <translation>Nowa gra</translation>
    </message>
    <message>
        <source>Game won</source>
        <translation>Wygrana</translation>
    </message>
    <message>
        <source>Game over</source>
        <translation>Koniec gry</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Ruch</translation>
    </message>
    <message>
        <source>No move</source>
        <translation>Brak ruchu</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Cofnięcie</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Od nowa</translation>
    </message>
    <message>
        <source>Bomb</source>
        <translation>Bomba</translation>
    </message>
    <message>
        <source>Row to the left</source>
        <translation>Rząd w lewo</translation>
    </message>
    <message>
        <source>Row to the right</source>
        <translation>Rząd w prawo</translation>
    </message>
    <message>
        <source>Column upwards</source>
        <translation>Kolumna w górę</translation>
    </message>
    <message>
        <source>Column down</source>
        <translation>Kolumna w dół</translation>
    </message>
    <message>
        <source>Bonus</source>
        <translation>Premia</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Rozłam</translation>
    </message>
    <message>
        <source>Game types (*.plk);;All files (*)</source>
        <translation>Typy gry (*.plk);;Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.bmp *.svg);;All files (*)</source>
        <translation>Obrazy (*.png *.jpg *.jpeg *.bmp *.svg);;Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved. Save them?</source>
        <translation>%1 ma niezapisane zmiany. Zapisać je?</translation>
    </message>
    <message>
        <source>&lt;b&gt;Preview&lt;/b&gt; — play it with the mouse</source>
        <translation>&lt;b&gt;Podgląd&lt;/b&gt; — graj myszą</translation>
    </message>
    <message>
        <source>Deal again</source>
        <translation>Rozdaj ponownie</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Kontrole</translation>
    </message>
    <message>
        <source>Game type</source>
        <translation>Typ gry</translation>
    </message>
    <message>
        <source>https://scores.example.org/plinkora/ (empty: no web score list)</source>
        <translation>https://scores.example.org/plinkora/ (puste: bez listy wyników online)</translation>
    </message>
    <message>
        <source>Marked as a default game (the game does not act on it)</source>
        <translation>Oznaczony jako gra domyślna (gra tego nie uwzględnia)</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nazwa:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Opis:</translation>
    </message>
    <message>
        <source>Web score address:</source>
        <translation>Lista wyników online:</translation>
    </message>
    <message>
        <source>Change name</source>
        <translation>Zmiana nazwy</translation>
    </message>
    <message>
        <source>Change description</source>
        <translation>Zmiana opisu</translation>
    </message>
    <message>
        <source>Change web score address</source>
        <translation>Zmiana adresu listy wyników</translation>
    </message>
    <message>
        <source>Change default flag</source>
        <translation>Zmiana oznaczenia domyślnej</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Plansza</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Kolory:</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>Wiersze:</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>Kolumny:</translation>
    </message>
    <message>
        <source>Tile height (pixels):</source>
        <translation>Wysokość klocka (px):</translation>
    </message>
    <message>
        <source>Tile width (pixels):</source>
        <translation>Szerokość klocka (px):</translation>
    </message>
    <message>
        <source>Frames per animation:</source>
        <translation>Klatki na animację:</translation>
    </message>
    <message>
        <source>Change colours</source>
        <translation>Zmiana kolorów</translation>
    </message>
    <message>
        <source>Change rows</source>
        <translation>Zmiana wierszy</translation>
    </message>
    <message>
        <source>Change columns</source>
        <translation>Zmiana kolumn</translation>
    </message>
    <message>
        <source>Change tile height</source>
        <translation>Zmiana wysokości klocka</translation>
    </message>
    <message>
        <source>Change tile width</source>
        <translation>Zmiana szerokości klocka</translation>
    </message>
    <message>
        <source>Change frames per animation</source>
        <translation>Zmiana klatek na animację</translation>
    </message>
    <message>
        <source>Animation pictures</source>
        <translation>Obrazy animacji</translation>
    </message>
    <message>
        <source>Tile pictures</source>
        <translation>Obrazy klocków</translation>
    </message>
    <message>
        <source>One picture per colour, then one per enabled action tile. Magenta (255, 0, 255) is see-through. A strip of several pictures side by side becomes several tiles.</source>
        <translation>Jeden obraz na kolor, potem jeden na każdy włączony klocek akcji. Magenta (255, 0, 255) jest przezroczysta. Pasek kilku obrazów obok siebie daje kilka klocków.</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importuj…</translation>
    </message>
    <message>
        <source>Import pictures</source>
        <translation>Importuj obrazy</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Zastąp…</translation>
    </message>
    <message>
        <source>Replace the picture</source>
        <translation>Zastąp obraz</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Remove picture</source>
        <translation>Usunięcie obrazu</translation>
    </message>
    <message>
        <source>◀ Move</source>
        <translation>◀ Przesuń</translation>
    </message>
    <message>
        <source>Move ▶</source>
        <translation>Przesuń ▶</translation>
    </message>
    <message>
        <source>Move picture</source>
        <translation>Przesunięcie obrazu</translation>
    </message>
    <message>
        <source>Fit to the tile size</source>
        <translation>Dopasuj do klocka</translation>
    </message>
    <message>
        <source>Fit pictures to the tile size</source>
        <translation>Dopasowanie obrazów do klocka</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Tło</translation>
    </message>
    <message>
        <source>Fit to the board</source>
        <translation>Dopasuj do planszy</translation>
    </message>
    <message>
        <source>The game draws the background unscaled from the top left corner: stretch it to the board&apos;s size.</source>
        <translation>Gra rysuje tło bez skalowania od lewego górnego rogu: rozciągnij je do rozmiaru planszy.</translation>
    </message>
    <message>
        <source>JPEG (small files)</source>
        <translation>JPEG (małe pliki)</translation>
    </message>
    <message>
        <source>Bitmap (exact pixels)</source>
        <translation>Bitmapa (dokładne piksele)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Brak</translation>
    </message>
    <message>
        <source>Tiles over the background picture</source>
        <translation>Klocki na obrazie tła</translation>
    </message>
    <message>
        <source>Tiles on the background colour; the picture shows where tiles have gone</source>
        <translation>Klocki na kolorze tła; obraz widać tam, gdzie klocków już nie ma</translation>
    </message>
    <message>
        <source>Stored as:</source>
        <translation>Zapis jako:</translation>
    </message>
    <message>
        <source>Background colour:</source>
        <translation>Kolor tła:</translation>
    </message>
    <message>
        <source>Drawing:</source>
        <translation>Rysowanie:</translation>
    </message>
    <message>
        <source>Import a background</source>
        <translation>Importuj tło</translation>
    </message>
    <message>
        <source>Fit background</source>
        <translation>Dopasowanie tła</translation>
    </message>
    <message>
        <source>Remove background</source>
        <translation>Usunięcie tła</translation>
    </message>
    <message>
        <source>Change background kind</source>
        <translation>Zmiana formatu tła</translation>
    </message>
    <message>
        <source>Change background colour</source>
        <translation>Zmiana koloru tła</translation>
    </message>
    <message>
        <source>Change drawing</source>
        <translation>Zmiana rysowania</translation>
    </message>
    <message>
        <source>Sounds (WAV)</source>
        <translation>Dźwięki (WAV)</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Odtwórz</translation>
    </message>
    <message>
        <source>Import a sound</source>
        <translation>Importuj dźwięk</translation>
    </message>
    <message>
        <source>WAV sounds (*.wav);;All files (*)</source>
        <translation>Dźwięki WAV (*.wav);;Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>Remove sound</source>
        <translation>Usunięcie dźwięku</translation>
    </message>
    <message>
        <source>Removal animation</source>
        <translation>Animacja usuwania</translation>
    </message>
    <message>
        <source>Removed tiles play the pictures below instead of shrinking</source>
        <translation>Usuwane klocki pokazują obrazy poniżej zamiast się kurczyć</translation>
    </message>
    <message>
        <source>Undo plays them backwards</source>
        <translation>Cofnięcie odtwarza je wstecz</translation>
    </message>
    <message>
        <source>One sequence per colour</source>
        <translation>Jedna sekwencja na kolor</translation>
    </message>
    <message>
        <source>Pictures per sequence:</source>
        <translation>Obrazy na sekwencję:</translation>
    </message>
    <message>
        <source>Change removal animation</source>
        <translation>Zmiana animacji usuwania</translation>
    </message>
    <message>
        <source>Change undo animation</source>
        <translation>Zmiana animacji cofania</translation>
    </message>
    <message>
        <source>Change animation per colour</source>
        <translation>Zmiana animacji na kolor</translation>
    </message>
    <message>
        <source>Change animation pictures</source>
        <translation>Zmiana obrazów animacji</translation>
    </message>
    <message>
        <source>Action tiles</source>
        <translation>Klocki akcji</translation>
    </message>
    <message>
        <source>Action tiles appear</source>
        <translation>Pojawiają się klocki akcji</translation>
    </message>
    <message>
        <source>Change action tiles</source>
        <translation>Zmiana klocków akcji</translation>
    </message>
    <message>
        <source>About one tile in this many becomes an action tile (0 and 1: none).</source>
        <translation>Mniej więcej co tyle klocków jeden staje się klockiem akcji (0 i 1: żaden).</translation>
    </message>
    <message>
        <source>One tile in:</source>
        <translation>Jeden klocek na:</translation>
    </message>
    <message>
        <source>Change action tile chance</source>
        <translation>Zmiana częstości klocków akcji</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Plik</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nowy</translation>
    </message>
    <message>
        <source>New &amp;from…</source>
        <translation>Nowy na &amp;podstawie…</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Otwórz…</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>Otwórz o&amp;statnie</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Zapisz</translation>
    </message>
    <message>
        <source>Save &amp;as…</source>
        <translation>Zapisz &amp;jako…</translation>
    </message>
    <message>
        <source>&amp;Try it in the game</source>
        <translation>&amp;Wypróbuj w grze</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>Za&amp;kończ</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edycja</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Cofnij</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Ponów</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>Pod&amp;gląd</translation>
    </message>
    <message>
        <source>&amp;Deal again</source>
        <translation>&amp;Rozdaj ponownie</translation>
    </message>
    <message>
        <source>No background picture</source>
        <translation>Brak obrazu tła</translation>
    </message>
    <message>
        <source>A background the designer cannot show</source>
        <translation>Tło, którego edytor nie potrafi pokazać</translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 pikseli</translation>
    </message>
    <message>
        <source>No colour</source>
        <translation>Brak koloru</translation>
    </message>
    <message>
        <source>none</source>
        <translation>brak</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 B</translation>
    </message>
    <message>
        <source>Colour %1, %2</source>
        <translation>Kolor %1, %2</translation>
    </message>
    <message>
        <source>Picture %1</source>
        <translation>Obraz %1</translation>
    </message>
    <message>
        <source>Colour %1</source>
        <translation>Kolor %1</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>Nieużywany</translation>
    </message>
    <message>
        <source>Colour %1
missing</source>
        <translation>Kolor %1
brak</translation>
    </message>
    <message>
        <source>%1
missing</source>
        <translation>%1
brak</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Błąd: %1</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Ostrzeżenie: %1</translation>
    </message>
    <message>
        <source>No problems: the game takes this game type as it is.</source>
        <translation>Brak problemów: gra przyjmie ten typ gry bez zmian.</translation>
    </message>
    <message>
        <source>Errors: %1, warnings: %2. Errors make the game show its default game instead, so they must be fixed before saving. Double-click one to go to its field.</source>
        <translation>Błędy: %1, ostrzeżenia: %2. Przy błędach gra pokaże swoją grę domyślną, więc popraw je przed zapisem. Kliknij dwukrotnie, by przejść do pola.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Bez nazwy</translation>
    </message>
    <message>
        <source>Set the tile width and height before importing pictures.</source>
        <translation>Ustaw szerokość i wysokość klocków przed importem obrazów.</translation>
    </message>
    <message>
        <source>Replace picture</source>
        <translation>Zastąpienie obrazu</translation>
    </message>
    <message>
        <source>Import picture</source>
        <translation>Import obrazu</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>Nie udało się odczytać %1: %2</translation>
    </message>
    <message>
        <source>Import background</source>
        <translation>Import tła</translation>
    </message>
    <message>
        <source>Import sound</source>
        <translation>Import dźwięku</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>Otwarto %1</translation>
    </message>
    <message>
        <source>%1 is not saved: the game would show its default game instead. Fix the errors in the checks panel first; the first one: %2</source>
        <translation>Nie zapisano %1: gra pokazałaby zamiast niego swoją grę domyślną. Najpierw popraw błędy w panelu Kontrole; pierwszy z nich: %2</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>Zapisano %1</translation>
    </message>
    <message>
        <source>Open a game type</source>
        <translation>Otwórz typ gry</translation>
    </message>
    <message>
        <source>Save the game type</source>
        <translation>Zapisz typ gry</translation>
    </message>
    <message>
        <source>The game would show its default game instead of this game type: fix the errors in the checks panel first.</source>
        <translation>Gra pokazałaby swoją grę domyślną zamiast tego typu gry: najpierw popraw błędy w panelu Kontrole.</translation>
    </message>
    <message>
        <source>The game already has a game type %1. Replace it with this one?</source>
        <translation>Gra ma już typ gry %1. Zastąpić go tym?</translation>
    </message>
    <message>
        <source>The game starts with %1.</source>
        <translation>Gra startuje z %1.</translation>
    </message>
    <message>
        <source>The game plays %1 now.</source>
        <translation>Gra używa teraz %1.</translation>
    </message>
    <message>
        <source>The list of recent files could not be written: %1</source>
        <translation>Nie udało się zapisać listy ostatnich plików: %1</translation>
    </message>
</context>
<context>
    <name>plk::TNewFromDialog</name>
    <message>
        <source>New from…</source>
        <translation>Nowy na podstawie…</translation>
    </message>
    <message>
        <source>The built-in default game</source>
        <translation>Wbudowana gra domyślna</translation>
    </message>
    <message>
        <source>A game type file…</source>
        <translation>Plik typu gry…</translation>
    </message>
    <message>
        <source>Start from:</source>
        <translation>Na podstawie:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nazwa:</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>Wiersze:</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>Kolumny:</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Kolory:</translation>
    </message>
    <message>
        <source>%1 (mine)</source>
        <translation>%1 (mój)</translation>
    </message>
    <message>
        <source>Start from a game type</source>
        <translation>Zacznij od typu gry</translation>
    </message>
    <message>
        <source>Game types (*.plk)</source>
        <translation>Typy gry (*.plk)</translation>
    </message>
    <message>
        <source>The new game type needs a name.</source>
        <translation>Nowy typ gry musi mieć nazwę.</translation>
    </message>
</context>
<context>
    <name>plk::TPreviewBoard</name>
    <message>
        <source>The game cannot read this game type and would show its default game instead.</source>
        <translation>Gra nie potrafi odczytać tego typu gry i pokazałaby zamiast niego swoją grę domyślną.</translation>
    </message>
    <message>
        <source>Nothing to deal: rows, columns, colours and the tile size must all be above 0.</source>
        <translation>Nie ma czego rozdać: wiersze, kolumny, kolory i rozmiar klocka muszą być większe od 0.</translation>
    </message>
    <message>
        <source>The board is too large for the preview.</source>
        <translation>Plansza jest za duża na podgląd.</translation>
    </message>
    <message>
        <source>The game has only %1 tile picture(s) of the right size for %2 colours: some tiles stay blank.</source>
        <translation>Obrazy klocków we właściwym rozmiarze: %1, na %2 kolorów: niektóre klocki zostaną puste.</translation>
    </message>
    <message>
        <source>Board cleared. Deal again to play on.</source>
        <translation>Plansza wyczyszczona. Rozdaj ponownie, by grać dalej.</translation>
    </message>
    <message>
        <source>No group left. Deal again to play on.</source>
        <translation>Nie ma już grup. Rozdaj ponownie, by grać dalej.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>plk::GameLink</name>
    <message>
        <source>The game cannot be found. Start Plinkora once, so that it notes where it is, then try again.</source>
        <translation>Das Spiel ist nicht zu finden. Starte Plinkora einmal, damit es sich merkt, wo es liegt, und versuche es dann noch einmal.</translation>
    </message>
    <message>
        <source>The game&apos;s save folder %1 does not exist. Choose one in the game&apos;s configuration (Ctrl+C), then try again.</source>
        <translation>Der Speicherordner des Spiels, %1, existiert nicht. Wähle in den Einstellungen des Spiels (Strg+C) einen aus und versuche es dann noch einmal.</translation>
    </message>
    <message>
        <source>The game type needs a name before the game can open it.</source>
        <translation>Der Spieltyp braucht einen Namen, bevor das Spiel ihn öffnen kann.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be a file name in the game&apos;s save folder: it must not hold /, \, .. or control characters.</source>
        <translation>Der Name „%1“ taugt nicht als Dateiname im Speicherordner des Spiels: Er darf kein /, \, .. und keine Steuerzeichen enthalten.</translation>
    </message>
    <message>
        <source>The name &quot;default&quot; belongs to the game&apos;s built-in game type; choose another.</source>
        <translation>Der Name „default“ gehört dem eingebauten Spieltyp des Spiels; wähle einen anderen.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; holds a full stop; the game&apos;s menu would list it only up to it. Choose a name without one.</source>
        <translation>Der Name „%1“ enthält einen Punkt; das Menü des Spiels zeigte ihn nur bis dorthin. Wähle einen Namen ohne Punkt.</translation>
    </message>
    <message>
        <source>The name is too long for a file name.</source>
        <translation>Der Name ist zu lang für einen Dateinamen.</translation>
    </message>
    <message>
        <source>The game type could not be saved as %1: %2</source>
        <translation>Der Spieltyp konnte nicht als %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The game type was saved as %1, but the game&apos;s settings could not be written: %2</source>
        <translation>Der Spieltyp wurde als %1 gespeichert, aber die Einstellungen des Spiels ließen sich nicht schreiben: %2</translation>
    </message>
    <message>
        <source>The game type was saved as %1, but the game %2 could not be started.</source>
        <translation>Der Spieltyp wurde als %1 gespeichert, aber das Spiel %2 ließ sich nicht starten.</translation>
    </message>
</context>
<context>
    <name>plk::PictureImport</name>
    <message>
        <source>%1 is no SVG picture that can be drawn.</source>
        <translation>%1 ist kein SVG-Bild, das sich zeichnen lässt.</translation>
    </message>
    <message>
        <source>%1 would be drawn %2 × %3 pixels, which is too large.</source>
        <translation>%1 würde %2 × %3 Pixel groß, das ist zu groß.</translation>
    </message>
    <message>
        <source>%1 is a damaged or too large JPEG picture.</source>
        <translation>%1 ist ein beschädigtes oder zu großes JPEG-Bild.</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels, which is too large.</source>
        <translation>%1 ist %2 × %3 Pixel groß, das ist zu groß.</translation>
    </message>
    <message>
        <source>%1 is a damaged picture.</source>
        <translation>%1 ist ein beschädigtes Bild.</translation>
    </message>
    <message>
        <source>%1 is a damaged picture: %2</source>
        <translation>%1 ist ein beschädigtes Bild: %2</translation>
    </message>
    <message>
        <source>%1 is no PNG, JPEG, BMP or SVG picture.</source>
        <translation>%1 ist kein PNG-, JPEG-, BMP- oder SVG-Bild.</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Scale the picture?</source>
        <translation>Bild skalieren?</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels, but tiles are %4 × %5. Scaled, it becomes %6 tile(s):</source>
        <translation>%1 ist %2 × %3 Pixel groß, die Steine aber %4 × %5. Skaliert ergibt es so viele Steine: %6</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>Take scaled</source>
        <translation>Skaliert übernehmen</translation>
    </message>
    <message>
        <source>%1 is no WAV sound (RIFF WAVE). Game types hold WAV sounds only: convert it to WAV first.</source>
        <translation>%1 ist kein WAV-Klang (RIFF WAVE). Spieltypen enthalten nur WAV-Klänge: Wandle ihn zuerst in WAV um.</translation>
    </message>
</context>
<context>
    <name>plk::TDesignerWindow</name>
    <message>
        <source>New game</source>
        <translation>Neues Spiel</translation>
    </message>
    <message>
        <source>Game won</source>
        <translation>Gewonnen</translation>
    </message>
    <message>
        <source>Game over</source>
        <translation>Spiel vorbei</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Zug</translation>
    </message>
    <message>
        <source>No move</source>
        <translation>Kein Zug</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Zurücknehmen</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Neustart</translation>
    </message>
    <message>
        <source>Bomb</source>
        <translation>Bombe</translation>
    </message>
    <message>
        <source>Row to the left</source>
        <translation>Reihe nach links</translation>
    </message>
    <message>
        <source>Row to the right</source>
        <translation>Reihe nach rechts</translation>
    </message>
    <message>
        <source>Column upwards</source>
        <translation>Spalte nach oben</translation>
    </message>
    <message>
        <source>Column down</source>
        <translation>Spalte nach unten</translation>
    </message>
    <message>
        <source>Bonus</source>
        <translation>Bonus</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Spalter</translation>
    </message>
    <message>
        <source>Game types (*.plk);;All files (*)</source>
        <translation>Spieltypen (*.plk);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.bmp *.svg);;All files (*)</source>
        <translation>Bilder (*.png *.jpg *.jpeg *.bmp *.svg);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved. Save them?</source>
        <translation>%1 hat ungespeicherte Änderungen. Speichern?</translation>
    </message>
    <message>
        <source>&lt;b&gt;Preview&lt;/b&gt; — play it with the mouse</source>
        <translation>&lt;b&gt;Vorschau&lt;/b&gt; – mit der Maus spielbar</translation>
    </message>
    <message>
        <source>Deal again</source>
        <translation>Neu geben</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Prüfungen</translation>
    </message>
    <message>
        <source>Game type</source>
        <translation>Spieltyp</translation>
    </message>
    <message>
        <source>https://scores.example.org/plinkora/ (empty: no web score list)</source>
        <translation>https://scores.example.org/plinkora/ (leer: keine Online-Punkteliste)</translation>
    </message>
    <message>
        <source>Marked as a default game (the game does not act on it)</source>
        <translation>Als Standardspiel markiert (das Spiel beachtet es nicht)</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Web score address:</source>
        <translation>Online-Punkteliste:</translation>
    </message>
    <message>
        <source>Change name</source>
        <translation>Name ändern</translation>
    </message>
    <message>
        <source>Change description</source>
        <translation>Beschreibung ändern</translation>
    </message>
    <message>
        <source>Change web score address</source>
        <translation>Adresse der Punkteliste ändern</translation>
    </message>
    <message>
        <source>Change default flag</source>
        <translation>Standardspiel-Markierung ändern</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Spielfeld</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Farben:</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>Zeilen:</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>Spalten:</translation>
    </message>
    <message>
        <source>Tile height (pixels):</source>
        <translation>Steinhöhe (Pixel):</translation>
    </message>
    <message>
        <source>Tile width (pixels):</source>
        <translation>Steinbreite (Pixel):</translation>
    </message>
    <message>
        <source>Frames per animation:</source>
        <translation>Bilder je Animation:</translation>
    </message>
    <message>
        <source>Change colours</source>
        <translation>Farben ändern</translation>
    </message>
    <message>
        <source>Change rows</source>
        <translation>Zeilen ändern</translation>
    </message>
    <message>
        <source>Change columns</source>
        <translation>Spalten ändern</translation>
    </message>
    <message>
        <source>Change tile height</source>
        <translation>Steinhöhe ändern</translation>
    </message>
    <message>
        <source>Change tile width</source>
        <translation>Steinbreite ändern</translation>
    </message>
    <message>
        <source>Change frames per animation</source>
        <translation>Bilder je Animation ändern</translation>
    </message>
    <message>
        <source>Animation pictures</source>
        <translation>Animationsbilder</translation>
    </message>
    <message>
        <source>Tile pictures</source>
        <translation>Steinbilder</translation>
    </message>
    <message>
        <source>One picture per colour, then one per enabled action tile. Magenta (255, 0, 255) is see-through. A strip of several pictures side by side becomes several tiles.</source>
        <translation>Ein Bild je Farbe, dann eines je eingeschaltetem Aktionsstein. Magenta (255, 0, 255) ist durchsichtig. Ein Streifen aus mehreren Bildern nebeneinander ergibt mehrere Steine.</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importieren…</translation>
    </message>
    <message>
        <source>Import pictures</source>
        <translation>Bilder importieren</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Ersetzen…</translation>
    </message>
    <message>
        <source>Replace the picture</source>
        <translation>Bild ersetzen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove picture</source>
        <translation>Bild entfernen</translation>
    </message>
    <message>
        <source>◀ Move</source>
        <translation>◀ Schieben</translation>
    </message>
    <message>
        <source>Move ▶</source>
        <translation>Schieben ▶</translation>
    </message>
    <message>
        <source>Move picture</source>
        <translation>Bild verschieben</translation>
    </message>
    <message>
        <source>Fit to the tile size</source>
        <translation>An Steingröße anpassen</translation>
    </message>
    <message>
        <source>Fit pictures to the tile size</source>
        <translation>Bilder an Steingröße anpassen</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Fit to the board</source>
        <translation>An Spielfeld anpassen</translation>
    </message>
    <message>
        <source>The game draws the background unscaled from the top left corner: stretch it to the board&apos;s size.</source>
        <translation>Das Spiel zeichnet den Hintergrund unskaliert ab der linken oberen Ecke: auf die Größe des Spielfelds strecken.</translation>
    </message>
    <message>
        <source>JPEG (small files)</source>
        <translation>JPEG (kleine Dateien)</translation>
    </message>
    <message>
        <source>Bitmap (exact pixels)</source>
        <translation>Bitmap (pixelgenau)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Tiles over the background picture</source>
        <translation>Steine über dem Hintergrundbild</translation>
    </message>
    <message>
        <source>Tiles on the background colour; the picture shows where tiles have gone</source>
        <translation>Steine auf der Hintergrundfarbe; das Bild erscheint, wo Steine weg sind</translation>
    </message>
    <message>
        <source>Stored as:</source>
        <translation>Gespeichert als:</translation>
    </message>
    <message>
        <source>Background colour:</source>
        <translation>Hintergrundfarbe:</translation>
    </message>
    <message>
        <source>Drawing:</source>
        <translation>Zeichnen:</translation>
    </message>
    <message>
        <source>Import a background</source>
        <translation>Hintergrund importieren</translation>
    </message>
    <message>
        <source>Fit background</source>
        <translation>Hintergrund anpassen</translation>
    </message>
    <message>
        <source>Remove background</source>
        <translation>Hintergrund entfernen</translation>
    </message>
    <message>
        <source>Change background kind</source>
        <translation>Hintergrundformat ändern</translation>
    </message>
    <message>
        <source>Change background colour</source>
        <translation>Hintergrundfarbe ändern</translation>
    </message>
    <message>
        <source>Change drawing</source>
        <translation>Zeichnen ändern</translation>
    </message>
    <message>
        <source>Sounds (WAV)</source>
        <translation>Klänge (WAV)</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Import a sound</source>
        <translation>Klang importieren</translation>
    </message>
    <message>
        <source>WAV sounds (*.wav);;All files (*)</source>
        <translation>WAV-Klänge (*.wav);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Remove sound</source>
        <translation>Klang entfernen</translation>
    </message>
    <message>
        <source>Removal animation</source>
        <translation>Entfernen-Animation</translation>
    </message>
    <message>
        <source>Removed tiles play the pictures below instead of shrinking</source>
        <translation>Entfernte Steine zeigen die Bilder unten, statt zu schrumpfen</translation>
    </message>
    <message>
        <source>Undo plays them backwards</source>
        <translation>Zurücknehmen spielt sie rückwärts</translation>
    </message>
    <message>
        <source>One sequence per colour</source>
        <translation>Eine Folge je Farbe</translation>
    </message>
    <message>
        <source>Pictures per sequence:</source>
        <translation>Bilder je Folge:</translation>
    </message>
    <message>
        <source>Change removal animation</source>
        <translation>Entfernen-Animation ändern</translation>
    </message>
    <message>
        <source>Change undo animation</source>
        <translation>Zurücknehmen-Animation ändern</translation>
    </message>
    <message>
        <source>Change animation per colour</source>
        <translation>Animation je Farbe ändern</translation>
    </message>
    <message>
        <source>Change animation pictures</source>
        <translation>Animationsbilder ändern</translation>
    </message>
    <message>
        <source>Action tiles</source>
        <translation>Aktionssteine</translation>
    </message>
    <message>
        <source>Action tiles appear</source>
        <translation>Aktionssteine kommen vor</translation>
    </message>
    <message>
        <source>Change action tiles</source>
        <translation>Aktionssteine ändern</translation>
    </message>
    <message>
        <source>About one tile in this many becomes an action tile (0 and 1: none).</source>
        <translation>Etwa jeder so-und-sovielte Stein wird ein Aktionsstein (0 und 1: keiner).</translation>
    </message>
    <message>
        <source>One tile in:</source>
        <translation>Ein Stein von:</translation>
    </message>
    <message>
        <source>Change action tile chance</source>
        <translation>Häufigkeit der Aktionssteine ändern</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>New &amp;from…</source>
        <translation>Neu &amp;aus…</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>Ö&amp;ffnen…</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;as…</source>
        <translation>Speichern &amp;unter…</translation>
    </message>
    <message>
        <source>&amp;Try it in the game</source>
        <translation>Im Spiel aus&amp;probieren</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>&amp;Deal again</source>
        <translation>Neu &amp;geben</translation>
    </message>
    <message>
        <source>No background picture</source>
        <translation>Kein Hintergrundbild</translation>
    </message>
    <message>
        <source>A background the designer cannot show</source>
        <translation>Ein Hintergrund, den der Designer nicht zeigen kann</translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 Pixel</translation>
    </message>
    <message>
        <source>No colour</source>
        <translation>Keine Farbe</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>Colour %1, %2</source>
        <translation>Farbe %1, %2</translation>
    </message>
    <message>
        <source>Picture %1</source>
        <translation>Bild %1</translation>
    </message>
    <message>
        <source>Colour %1</source>
        <translation>Farbe %1</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>Unbenutzt</translation>
    </message>
    <message>
        <source>Colour %1
missing</source>
        <translation>Farbe %1
fehlt</translation>
    </message>
    <message>
        <source>%1
missing</source>
        <translation>%1
fehlt</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>No problems: the game takes this game type as it is.</source>
        <translation>Keine Probleme: Das Spiel nimmt diesen Spieltyp so, wie er ist.</translation>
    </message>
    <message>
        <source>Errors: %1, warnings: %2. Errors make the game show its default game instead, so they must be fixed before saving. Double-click one to go to its field.</source>
        <translation>Fehler: %1, Warnungen: %2. Bei Fehlern zeigt das Spiel stattdessen sein Standardspiel; behebe sie vor dem Speichern. Ein Doppelklick führt zum Feld.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Set the tile width and height before importing pictures.</source>
        <translation>Lege Breite und Höhe der Steine fest, bevor du Bilder importierst.</translation>
    </message>
    <message>
        <source>Replace picture</source>
        <translation>Bild ersetzen</translation>
    </message>
    <message>
        <source>Import picture</source>
        <translation>Bild importieren</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Import background</source>
        <translation>Hintergrund importieren</translation>
    </message>
    <message>
        <source>Import sound</source>
        <translation>Klang importieren</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 geöffnet</translation>
    </message>
    <message>
        <source>%1 is not saved: the game would show its default game instead. Fix the errors in the checks panel first; the first one: %2</source>
        <translation>%1 wurde nicht gespeichert: Das Spiel zeigte stattdessen sein Standardspiel. Behebe zuerst die Fehler unter „Prüfungen“; der erste: %2</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>Open a game type</source>
        <translation>Spieltyp öffnen</translation>
    </message>
    <message>
        <source>Save the game type</source>
        <translation>Spieltyp speichern</translation>
    </message>
    <message>
        <source>The game would show its default game instead of this game type: fix the errors in the checks panel first.</source>
        <translation>Das Spiel zeigte statt dieses Spieltyps sein Standardspiel: Behebe zuerst die Fehler unter „Prüfungen“.</translation>
    </message>
    <message>
        <source>The game already has a game type %1. Replace it with this one?</source>
        <translation>Das Spiel hat schon einen Spieltyp %1. Durch diesen ersetzen?</translation>
    </message>
    <message>
        <source>The game starts with %1.</source>
        <translation>Das Spiel startet mit %1.</translation>
    </message>
    <message>
        <source>The game plays %1 now.</source>
        <translation>Das Spiel spielt jetzt %1.</translation>
    </message>
    <message>
        <source>The list of recent files could not be written: %1</source>
        <translation>Die Liste der zuletzt geöffneten Dateien ließ sich nicht schreiben: %1</translation>
    </message>
</context>
<context>
    <name>plk::TNewFromDialog</name>
    <message>
        <source>New from…</source>
        <translation>Neu aus…</translation>
    </message>
    <message>
        <source>The built-in default game</source>
        <translation>Das eingebaute Standardspiel</translation>
    </message>
    <message>
        <source>A game type file…</source>
        <translation>Eine Spieltyp-Datei…</translation>
    </message>
    <message>
        <source>Start from:</source>
        <translation>Ausgehend von:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>Zeilen:</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>Spalten:</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Farben:</translation>
    </message>
    <message>
        <source>%1 (mine)</source>
        <translation>%1 (meins)</translation>
    </message>
    <message>
        <source>Start from a game type</source>
        <translation>Von einem Spieltyp ausgehen</translation>
    </message>
    <message>
        <source>Game types (*.plk)</source>
        <translation>Spieltypen (*.plk)</translation>
    </message>
    <message>
        <source>The new game type needs a name.</source>
        <translation>Der neue Spieltyp braucht einen Namen.</translation>
    </message>
</context>
<context>
    <name>plk::TPreviewBoard</name>
    <message>
        <source>The game cannot read this game type and would show its default game instead.</source>
        <translation>Das Spiel kann diesen Spieltyp nicht lesen und zeigte stattdessen sein Standardspiel.</translation>
    </message>
    <message>
        <source>Nothing to deal: rows, columns, colours and the tile size must all be above 0.</source>
        <translation>Nichts zu geben: Zeilen, Spalten, Farben und Steingröße müssen alle über 0 liegen.</translation>
    </message>
    <message>
        <source>The board is too large for the preview.</source>
        <translation>Das Spielfeld ist zu groß für die Vorschau.</translation>
    </message>
    <message>
        <source>The game has only %1 tile picture(s) of the right size for %2 colours: some tiles stay blank.</source>
        <translation>Passende Steinbilder: %1, Farben: %2 – einige Steine bleiben leer.</translation>
    </message>
    <message>
        <source>Board cleared. Deal again to play on.</source>
        <translation>Spielfeld leer. Neu geben, um weiterzuspielen.</translation>
    </message>
    <message>
        <source>No group left. Deal again to play on.</source>
        <translation>Keine Gruppe mehr. Neu geben, um weiterzuspielen.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>plk::GameLink</name>
    <message>
        <source>The game cannot be found. Start Plinkora once, so that it notes where it is, then try again.</source>
        <translation>Het spel is niet te vinden. Start Plinkora één keer, zodat het onthoudt waar het staat, en probeer het dan opnieuw.</translation>
    </message>
    <message>
        <source>The game&apos;s save folder %1 does not exist. Choose one in the game&apos;s configuration (Ctrl+C), then try again.</source>
        <translation>De opslagmap van het spel, %1, bestaat niet. Kies er een in de instellingen van het spel (Ctrl+C) en probeer het dan opnieuw.</translation>
    </message>
    <message>
        <source>The game type needs a name before the game can open it.</source>
        <translation>Het speltype heeft een naam nodig voordat het spel het kan openen.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be a file name in the game&apos;s save folder: it must not hold /, \, .. or control characters.</source>
        <translation>De naam ‘%1’ kan geen bestandsnaam in de opslagmap van het spel zijn: er mogen geen /, \, .. of stuurtekens in staan.</translation>
    </message>
    <message>
        <source>The name &quot;default&quot; belongs to the game&apos;s built-in game type; choose another.</source>
        <translation>De naam ‘default’ is van het ingebouwde speltype van het spel; kies een andere.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; holds a full stop; the game&apos;s menu would list it only up to it. Choose a name without one.</source>
        <translation>De naam ‘%1’ bevat een punt; het menu van het spel zou hem alleen tot die punt tonen. Kies een naam zonder punt.</translation>
    </message>
    <message>
        <source>The name is too long for a file name.</source>
        <translation>De naam is te lang voor een bestandsnaam.</translation>
    </message>
    <message>
        <source>The game type could not be saved as %1: %2</source>
        <translation>Het speltype kon niet worden opgeslagen als %1: %2</translation>
    </message>
    <message>
        <source>The game type was saved as %1, but the game&apos;s settings could not be written: %2</source>
        <translation>Het speltype is opgeslagen als %1, maar de instellingen van het spel konden niet worden geschreven: %2</translation>
    </message>
    <message>
        <source>The game type was saved as %1, but the game %2 could not be started.</source>
        <translation>Het speltype is opgeslagen als %1, maar het spel %2 kon niet worden gestart.</translation>
    </message>
</context>
<context>
    <name>plk::PictureImport</name>
    <message>
        <source>%1 is no SVG picture that can be drawn.</source>
        <translation>%1 is geen SVG-afbeelding die getekend kan worden.</translation>
    </message>
    <message>
        <source>%1 would be drawn %2 × %3 pixels, which is too large.</source>
        <translation>%1 zou %2 × %3 pixels worden, dat is te groot.</translation>
    </message>
    <message>
        <source>%1 is a damaged or too large JPEG picture.</source>
        <translation>%1 is een beschadigde of te grote JPEG-afbeelding.</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels, which is too large.</source>
        <translation>%1 is %2 × %3 pixels, dat is te groot.</translation>
    </message>
    <message>
        <source>%1 is a damaged picture.</source>
        <translation>%1 is een beschadigde afbeelding.</translation>
    </message>
    <message>
        <source>%1 is a damaged picture: %2</source>
        <translation>%1 is een beschadigde afbeelding: %2</translation>
    </message>
    <message>
        <source>%1 is no PNG, JPEG, BMP or SVG picture.</source>
        <translation>%1 is geen PNG-, JPEG-, BMP- of SVG-afbeelding.</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>%1 kon niet worden gelezen: %2</translation>
    </message>
    <message>
        <source>Scale the picture?</source>
        <translation>Afbeelding schalen?</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels, but tiles are %4 × %5. Scaled, it becomes %6 tile(s):</source>
        <translation>%1 is %2 × %3 pixels, maar de stenen zijn %4 × %5. Geschaald levert het dit aantal stenen op: %6</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Voor</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Na</translation>
    </message>
    <message>
        <source>Take scaled</source>
        <translation>Geschaald nemen</translation>
    </message>
    <message>
        <source>%1 is no WAV sound (RIFF WAVE). Game types hold WAV sounds only: convert it to WAV first.</source>
        <translation>%1 is geen WAV-geluid (RIFF WAVE). Speltypen bevatten alleen WAV-geluiden: zet het eerst om naar WAV.</translation>
    </message>
</context>
<context>
    <name>plk::TDesignerWindow</name>
    <message>
        <source>New game</source>
        <translation>Nieuw spel</translation>
    </message>
    <message>
        <source>Game won</source>
        <translation>Gewonnen</translation>
    </message>
    <message>
        <source>Game over</source>
        <translation>Spel voorbij</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Zet</translation>
    </message>
    <message>
        <source>No move</source>
        <translation>Geen zet</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Terugnemen</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Opnieuw</translation>
    </message>
    <message>
        <source>Bomb</source>
        <translation>Bom</translation>
    </message>
    <message>
        <source>Row to the left</source>
        <translation>Rij naar links</translation>
    </message>
    <message>
        <source>Row to the right</source>
        <translation>Rij naar rechts</translation>
    </message>
    <message>
        <source>Column upwards</source>
        <translation>Kolom omhoog</translation>
    </message>
    <message>
        <source>Column down</source>
        <translation>Kolom omlaag</translation>
    </message>
    <message>
        <source>Bonus</source>
        <translation>Bonus</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Splitser</translation>
    </message>
    <message>
        <source>Game types (*.plk);;All files (*)</source>
        <translation>Speltypen (*.plk);;Alle bestanden (*)</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.bmp *.svg);;All files (*)</source>
        <translation>Afbeeldingen (*.png *.jpg *.jpeg *.bmp *.svg);;Alle bestanden (*)</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved. Save them?</source>
        <translation>%1 heeft wijzigingen die niet zijn opgeslagen. Opslaan?</translation>
    </message>
    <message>
        <source>&lt;b&gt;Preview&lt;/b&gt; — play it with the mouse</source>
        <translation>&lt;b&gt;Voorbeeld&lt;/b&gt; — speel het met de muis</translation>
    </message>
    <message>
        <source>Deal again</source>
        <translation>Opnieuw delen</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Controles</translation>
    </message>
    <message>
        <source>Game type</source>
        <translation>Speltype</translation>
    </message>
    <message>
        <source>https://scores.example.org/plinkora/ (empty: no web score list)</source>
        <translation>https://scores.example.org/plinkora/ (leeg: geen online scorelijst)</translation>
    </message>
    <message>
        <source>Marked as a default game (the game does not act on it)</source>
        <translation>Gemarkeerd als standaardspel (het spel doet er niets mee)</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Naam:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschrijving:</translation>
    </message>
    <message>
        <source>Web score address:</source>
        <translation>Online scorelijst:</translation>
    </message>
    <message>
        <source>Change name</source>
        <translation>Naam wijzigen</translation>
    </message>
    <message>
        <source>Change description</source>
        <translation>Beschrijving wijzigen</translation>
    </message>
    <message>
        <source>Change web score address</source>
        <translation>Adres van de scorelijst wijzigen</translation>
    </message>
    <message>
        <source>Change default flag</source>
        <translation>Standaardmarkering wijzigen</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Speelveld</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Kleuren:</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>Rijen:</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>Kolommen:</translation>
    </message>
    <message>
        <source>Tile height (pixels):</source>
        <translation>Steenhoogte (pixels):</translation>
    </message>
    <message>
        <source>Tile width (pixels):</source>
        <translation>Steenbreedte (pixels):</translation>
    </message>
    <message>
        <source>Frames per animation:</source>
        <translation>Beelden per animatie:</translation>
    </message>
    <message>
        <source>Change colours</source>
        <translation>Kleuren wijzigen</translation>
    </message>
    <message>
        <source>Change rows</source>
        <translation>Rijen wijzigen</translation>
    </message>
    <message>
        <source>Change columns</source>
        <translation>Kolommen wijzigen</translation>
    </message>
    <message>
        <source>Change tile height</source>
        <translation>Steenhoogte wijzigen</translation>
    </message>
    <message>
        <source>Change tile width</source>
        <translation>Steenbreedte wijzigen</translation>
    </message>
    <message>
        <source>Change frames per animation</source>
        <translation>Beelden per animatie wijzigen</translation>
    </message>
    <message>
        <source>Animation pictures</source>
        <translation>Animatiebeelden</translation>
    </message>
    <message>
        <source>Tile pictures</source>
        <translation>Steenafbeeldingen</translation>
    </message>
    <message>
        <source>One picture per colour, then one per enabled action tile. Magenta (255, 0, 255) is see-through. A strip of several pictures side by side becomes several tiles.</source>
        <translation>Eén afbeelding per kleur, dan één per ingeschakelde actiesteen. Magenta (255, 0, 255) is doorzichtig. Een strook van meerdere afbeeldingen naast elkaar wordt meerdere stenen.</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importeren…</translation>
    </message>
    <message>
        <source>Import pictures</source>
        <translation>Afbeeldingen importeren</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Vervangen…</translation>
    </message>
    <message>
        <source>Replace the picture</source>
        <translation>Afbeelding vervangen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Remove picture</source>
        <translation>Afbeelding verwijderen</translation>
    </message>
    <message>
        <source>◀ Move</source>
        <translation>◀ Schuiven</translation>
    </message>
    <message>
        <source>Move ▶</source>
        <translation>Schuiven ▶</translation>
    </message>
    <message>
        <source>Move picture</source>
        <translation>Afbeelding verplaatsen</translation>
    </message>
    <message>
        <source>Fit to the tile size</source>
        <translation>Aan steengrootte aanpassen</translation>
    </message>
    <message>
        <source>Fit pictures to the tile size</source>
        <translation>Afbeeldingen aan steengrootte aanpassen</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Achtergrond</translation>
    </message>
    <message>
        <source>Fit to the board</source>
        <translation>Aan speelveld aanpassen</translation>
    </message>
    <message>
        <source>The game draws the background unscaled from the top left corner: stretch it to the board&apos;s size.</source>
        <translation>Het spel tekent de achtergrond ongeschaald vanaf de linkerbovenhoek: rek hem uit tot de grootte van het speelveld.</translation>
    </message>
    <message>
        <source>JPEG (small files)</source>
        <translation>JPEG (kleine bestanden)</translation>
    </message>
    <message>
        <source>Bitmap (exact pixels)</source>
        <translation>Bitmap (exacte pixels)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Geen</translation>
    </message>
    <message>
        <source>Tiles over the background picture</source>
        <translation>Stenen over de achtergrondafbeelding</translation>
    </message>
    <message>
        <source>Tiles on the background colour; the picture shows where tiles have gone</source>
        <translation>Stenen op de achtergrondkleur; de afbeelding verschijnt waar stenen weg zijn</translation>
    </message>
    <message>
        <source>Stored as:</source>
        <translation>Opgeslagen als:</translation>
    </message>
    <message>
        <source>Background colour:</source>
        <translation>Achtergrondkleur:</translation>
    </message>
    <message>
        <source>Drawing:</source>
        <translation>Tekenen:</translation>
    </message>
    <message>
        <source>Import a background</source>
        <translation>Achtergrond importeren</translation>
    </message>
    <message>
        <source>Fit background</source>
        <translation>Achtergrond aanpassen</translation>
    </message>
    <message>
        <source>Remove background</source>
        <translation>Achtergrond verwijderen</translation>
    </message>
    <message>
        <source>Change background kind</source>
        <translation>Achtergrondformaat wijzigen</translation>
    </message>
    <message>
        <source>Change background colour</source>
        <translation>Achtergrondkleur wijzigen</translation>
    </message>
    <message>
        <source>Change drawing</source>
        <translation>Tekenwijze wijzigen</translation>
    </message>
    <message>
        <source>Sounds (WAV)</source>
        <translation>Geluiden (WAV)</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Afspelen</translation>
    </message>
    <message>
        <source>Import a sound</source>
        <translation>Geluid importeren</translation>
    </message>
    <message>
        <source>WAV sounds (*.wav);;All files (*)</source>
        <translation>WAV-geluiden (*.wav);;Alle bestanden (*)</translation>
    </message>
    <message>
        <source>Remove sound</source>
        <translation>Geluid verwijderen</translation>
    </message>
    <message>
        <source>Removal animation</source>
        <translation>Verwijderanimatie</translation>
    </message>
    <message>
        <source>Removed tiles play the pictures below instead of shrinking</source>
        <translation>Verwijderde stenen tonen de afbeeldingen hieronder in plaats van te krimpen</translation>
    </message>
    <message>
        <source>Undo plays them backwards</source>
        <translation>Terugnemen speelt ze achterstevoren</translation>
    </message>
    <message>
        <source>One sequence per colour</source>
        <translation>Eén reeks per kleur</translation>
    </message>
    <message>
        <source>Pictures per sequence:</source>
        <translation>Beelden per reeks:</translation>
    </message>
    <message>
        <source>Change removal animation</source>
        <translation>Verwijderanimatie wijzigen</translation>
    </message>
    <message>
        <source>Change undo animation</source>
        <translation>Terugneemanimatie wijzigen</translation>
    </message>
    <message>
        <source>Change animation per colour</source>
        <translation>Animatie per kleur wijzigen</translation>
    </message>
    <message>
        <source>Change animation pictures</source>
        <translation>Animatiebeelden wijzigen</translation>
    </message>
    <message>
        <source>Action tiles</source>
        <translation>Actiestenen</translation>
    </message>
    <message>
        <source>Action tiles appear</source>
        <translation>Actiestenen verschijnen</translation>
    </message>
    <message>
        <source>Change action tiles</source>
        <translation>Actiestenen wijzigen</translation>
    </message>
    <message>
        <source>About one tile in this many becomes an action tile (0 and 1: none).</source>
        <translation>Ongeveer één op zoveel stenen wordt een actiesteen (0 en 1: geen).</translation>
    </message>
    <message>
        <source>One tile in:</source>
        <translation>Eén steen op:</translation>
    </message>
    <message>
        <source>Change action tile chance</source>
        <translation>Kans op actiestenen wijzigen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Bestand</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nieuw</translation>
    </message>
    <message>
        <source>New &amp;from…</source>
        <translation>Nieuw &amp;van…</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Openen…</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>&amp;Recent geopend</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>Op&amp;slaan</translation>
    </message>
    <message>
        <source>Save &amp;as…</source>
        <translation>Opslaan &amp;als…</translation>
    </message>
    <message>
        <source>&amp;Try it in the game</source>
        <translation>In het spel &amp;proberen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>A&amp;fsluiten</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Be&amp;werken</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Ongedaan maken</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>O&amp;pnieuw</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Voorbeeld</translation>
    </message>
    <message>
        <source>&amp;Deal again</source>
        <translation>Opnieuw &amp;delen</translation>
    </message>
    <message>
        <source>No background picture</source>
        <translation>Geen achtergrondafbeelding</translation>
    </message>
    <message>
        <source>A background the designer cannot show</source>
        <translation>Een achtergrond die de ontwerper niet kan tonen</translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 pixels</translation>
    </message>
    <message>
        <source>No colour</source>
        <translation>Geen kleur</translation>
    </message>
    <message>
        <source>none</source>
        <translation>geen</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>Colour %1, %2</source>
        <translation>Kleur %1, %2</translation>
    </message>
    <message>
        <source>Picture %1</source>
        <translation>Afbeelding %1</translation>
    </message>
    <message>
        <source>Colour %1</source>
        <translation>Kleur %1</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>Ongebruikt</translation>
    </message>
    <message>
        <source>Colour %1
missing</source>
        <translation>Kleur %1
ontbreekt</translation>
    </message>
    <message>
        <source>%1
missing</source>
        <translation>%1
ontbreekt</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Fout: %1</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Waarschuwing: %1</translation>
    </message>
    <message>
        <source>No problems: the game takes this game type as it is.</source>
        <translation>Geen problemen: het spel neemt dit speltype zoals het is.</translation>
    </message>
    <message>
        <source>Errors: %1, warnings: %2. Errors make the game show its default game instead, so they must be fixed before saving. Double-click one to go to its field.</source>
        <translation>Fouten: %1, waarschuwingen: %2. Bij fouten toont het spel zijn standaardspel; los ze op voordat je opslaat. Dubbelklik om naar het veld te gaan.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Naamloos</translation>
    </message>
    <message>
        <source>Set the tile width and height before importing pictures.</source>
        <translation>Stel de breedte en hoogte van de stenen in voordat je afbeeldingen importeert.</translation>
    </message>
    <message>
        <source>Replace picture</source>
        <translation>Afbeelding vervangen</translation>
    </message>
    <message>
        <source>Import picture</source>
        <translation>Afbeelding importeren</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>%1 kon niet worden gelezen: %2</translation>
    </message>
    <message>
        <source>Import background</source>
        <translation>Achtergrond importeren</translation>
    </message>
    <message>
        <source>Import sound</source>
        <translation>Geluid importeren</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 geopend</translation>
    </message>
    <message>
        <source>%1 is not saved: the game would show its default game instead. Fix the errors in the checks panel first; the first one: %2</source>
        <translation>%1 is niet opgeslagen: het spel zou in plaats daarvan zijn standaardspel tonen. Los eerst de fouten onder Controles op; de eerste: %2</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 opgeslagen</translation>
    </message>
    <message>
        <source>Open a game type</source>
        <translation>Speltype openen</translation>
    </message>
    <message>
        <source>Save the game type</source>
        <translation>Speltype opslaan</translation>
    </message>
    <message>
        <source>The game would show its default game instead of this game type: fix the errors in the checks panel first.</source>
        <translation>Het spel zou zijn standaardspel tonen in plaats van dit speltype: los eerst de fouten onder Controles op.</translation>
    </message>
    <message>
        <source>The game already has a game type %1. Replace it with this one?</source>
        <translation>Het spel heeft al een speltype %1. Vervangen door dit?</translation>
    </message>
    <message>
        <source>The game starts with %1.</source>
        <translation>Het spel start met %1.</translation>
    </message>
    <message>
        <source>The game plays %1 now.</source>
        <translation>Het spel speelt nu %1.</translation>
    </message>
    <message>
        <source>The list of recent files could not be written: %1</source>
        <translation>De lijst met recente bestanden kon niet worden geschreven: %1</translation>
    </message>
</context>
<context>
    <name>plk::TNewFromDialog</name>
    <message>
        <source>New from…</source>
        <translation>Nieuw van…</translation>
    </message>
    <message>
        <source>The built-in default game</source>
        <translation>Het ingebouwde standaardspel</translation>
    </message>
    <message>
        <source>A game type file…</source>
        <translation>Een speltypebestand…</translation>
    </message>
    <message>
        <source>Start from:</source>
        <translation>Uitgaan van:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Naam:</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>Rijen:</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>Kolommen:</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Kleuren:</translation>
    </message>
    <message>
        <source>%1 (mine)</source>
        <translation>%1 (van mij)</translation>
    </message>
    <message>
        <source>Start from a game type</source>
        <translation>Uitgaan van een speltype</translation>
    </message>
    <message>
        <source>Game types (*.plk)</source>
        <translation>Speltypen (*.plk)</translation>
    </message>
    <message>
        <source>The new game type needs a name.</source>
        <translation>Het nieuwe speltype heeft een naam nodig.</translation>
    </message>
</context>
<context>
    <name>plk::TPreviewBoard</name>
    <message>
        <source>The game cannot read this game type and would show its default game instead.</source>
        <translation>Het spel kan dit speltype niet lezen en zou in plaats daarvan zijn standaardspel tonen.</translation>
    </message>
    <message>
        <source>Nothing to deal: rows, columns, colours and the tile size must all be above 0.</source>
        <translation>Niets te delen: rijen, kolommen, kleuren en steengrootte moeten allemaal boven 0 liggen.</translation>
    </message>
    <message>
        <source>The board is too large for the preview.</source>
        <translation>Het speelveld is te groot voor het voorbeeld.</translation>
    </message>
    <message>
        <source>The game has only %1 tile picture(s) of the right size for %2 colours: some tiles stay blank.</source>
        <translation>Steenafbeeldingen van de juiste grootte: %1, voor %2 kleuren: sommige stenen blijven leeg.</translation>
    </message>
    <message>
        <source>Board cleared. Deal again to play on.</source>
        <translation>Speelveld leeg. Opnieuw delen om verder te spelen.</translation>
    </message>
    <message>
        <source>No group left. Deal again to play on.</source>
        <translation>Geen groep meer. Opnieuw delen om verder te spelen.</translation>
    </message>
</context>
</TS>

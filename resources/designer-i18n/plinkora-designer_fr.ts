<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>plk::GameLink</name>
    <message>
        <source>The game cannot be found. Start Plinkora once, so that it notes where it is, then try again.</source>
        <translation>Le jeu est introuvable. Lancez Plinkora une fois pour qu&apos;il note son emplacement, puis réessayez.</translation>
    </message>
    <message>
        <source>The game&apos;s save folder %1 does not exist. Choose one in the game&apos;s configuration (Ctrl+C), then try again.</source>
        <translation>Le dossier de sauvegarde du jeu, %1, n&apos;existe pas. Choisissez-en un dans les options du jeu (Ctrl+C), puis réessayez.</translation>
    </message>
    <message>
        <source>The game type needs a name before the game can open it.</source>
        <translation>Le type de jeu doit avoir un nom pour que le jeu puisse l&apos;ouvrir.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be a file name in the game&apos;s save folder: it must not hold /, \, .. or control characters.</source>
        <translation>Le nom « %1 » ne peut pas servir de nom de fichier dans le dossier de sauvegarde du jeu : il ne doit contenir ni /, ni \, ni .., ni caractères de contrôle.</translation>
    </message>
    <message>
        <source>The name &quot;default&quot; belongs to the game&apos;s built-in game type; choose another.</source>
        <translation>Le nom « default » est celui du type de jeu intégré ; choisissez-en un autre.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; holds a full stop; the game&apos;s menu would list it only up to it. Choose a name without one.</source>
        <translation>Le nom « %1 » contient un point ; le menu du jeu ne l&apos;afficherait que jusqu&apos;à ce point. Choisissez un nom sans point.</translation>
    </message>
    <message>
        <source>The name is too long for a file name.</source>
        <translation>Le nom est trop long pour un nom de fichier.</translation>
    </message>
    <message>
        <source>The game type could not be saved as %1: %2</source>
        <translation>Impossible d&apos;enregistrer le type de jeu sous %1 : %2</translation>
    </message>
    <message>
        <source>The game type was saved as %1, but the game&apos;s settings could not be written: %2</source>
        <translation>Le type de jeu a été enregistré sous %1, mais les réglages du jeu n&apos;ont pas pu être écrits : %2</translation>
    </message>
    <message>
        <source>The game type was saved as %1, but the game %2 could not be started.</source>
        <translation>Le type de jeu a été enregistré sous %1, mais le jeu %2 n&apos;a pas pu être lancé.</translation>
    </message>
</context>
<context>
    <name>plk::PictureImport</name>
    <message>
        <source>%1 is no SVG picture that can be drawn.</source>
        <translation>%1 n&apos;est pas une image SVG qui puisse être dessinée.</translation>
    </message>
    <message>
        <source>%1 would be drawn %2 × %3 pixels, which is too large.</source>
        <translation>%1 ferait %2 × %3 pixels, ce qui est trop grand.</translation>
    </message>
    <message>
        <source>%1 is a damaged or too large JPEG picture.</source>
        <translation>%1 est une image JPEG endommagée ou trop grande.</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels, which is too large.</source>
        <translation>%1 fait %2 × %3 pixels, ce qui est trop grand.</translation>
    </message>
    <message>
        <source>%1 is a damaged picture.</source>
        <translation>%1 est une image endommagée.</translation>
    </message>
    <message>
        <source>%1 is a damaged picture: %2</source>
        <translation>%1 est une image endommagée : %2</translation>
    </message>
    <message>
        <source>%1 is no PNG, JPEG, BMP or SVG picture.</source>
        <translation>%1 n&apos;est pas une image PNG, JPEG, BMP ou SVG.</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>Scale the picture?</source>
        <translation>Mettre l&apos;image à l&apos;échelle ?</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels, but tiles are %4 × %5. Scaled, it becomes %6 tile(s):</source>
        <translation>%1 fait %2 × %3 pixels, mais les pièces font %4 × %5. Mise à l&apos;échelle, elle donne ce nombre de pièces : %6</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>Take scaled</source>
        <translation>Prendre à l&apos;échelle</translation>
    </message>
    <message>
        <source>%1 is no WAV sound (RIFF WAVE). Game types hold WAV sounds only: convert it to WAV first.</source>
        <translation>%1 n&apos;est pas un son WAV (RIFF WAVE). Les types de jeu ne contiennent que des sons WAV : convertissez-le d&apos;abord en WAV.</translation>
    </message>
</context>
<context>
    <name>plk::TDesignerWindow</name>
    <message>
        <source>New game</source>
        <translation>Nouvelle partie</translation>
    </message>
    <message>
        <source>Game won</source>
        <translation>Partie gagnée</translation>
    </message>
    <message>
        <source>Game over</source>
        <translation>Partie terminée</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Coup</translation>
    </message>
    <message>
        <source>No move</source>
        <translation>Coup impossible</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulation</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Recommencer</translation>
    </message>
    <message>
        <source>Bomb</source>
        <translation>Bombe</translation>
    </message>
    <message>
        <source>Row to the left</source>
        <translation>Rangée à gauche</translation>
    </message>
    <message>
        <source>Row to the right</source>
        <translation>Rangée à droite</translation>
    </message>
    <message>
        <source>Column upwards</source>
        <translation>Colonne vers le haut</translation>
    </message>
    <message>
        <source>Column down</source>
        <translation>Colonne vers le bas</translation>
    </message>
    <message>
        <source>Bonus</source>
        <translation>Bonus</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Fendeur</translation>
    </message>
    <message>
        <source>Game types (*.plk);;All files (*)</source>
        <translation>Types de jeu (*.plk);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.bmp *.svg);;All files (*)</source>
        <translation>Images (*.png *.jpg *.jpeg *.bmp *.svg);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved. Save them?</source>
        <translation>%1 contient des modifications non enregistrées. Les enregistrer ?</translation>
    </message>
    <message>
        <source>&lt;b&gt;Preview&lt;/b&gt; — play it with the mouse</source>
        <translation>&lt;b&gt;Aperçu&lt;/b&gt; — jouez avec la souris</translation>
    </message>
    <message>
        <source>Deal again</source>
        <translation>Redistribuer</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Vérifications</translation>
    </message>
    <message>
        <source>Game type</source>
        <translation>Type de jeu</translation>
    </message>
    <message>
        <source>https://scores.example.org/plinkora/ (empty: no web score list)</source>
        <translation>https://scores.example.org/plinkora/ (vide : pas de scores en ligne)</translation>
    </message>
    <message>
        <source>Marked as a default game (the game does not act on it)</source>
        <translation>Marqué comme jeu par défaut (le jeu n&apos;en tient pas compte)</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Description :</translation>
    </message>
    <message>
        <source>Web score address:</source>
        <translation>Scores en ligne :</translation>
    </message>
    <message>
        <source>Change name</source>
        <translation>Modifier le nom</translation>
    </message>
    <message>
        <source>Change description</source>
        <translation>Modifier la description</translation>
    </message>
    <message>
        <source>Change web score address</source>
        <translation>Modifier l&apos;adresse des scores</translation>
    </message>
    <message>
        <source>Change default flag</source>
        <translation>Modifier la marque par défaut</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Plateau</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Couleurs :</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>Rangées :</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>Colonnes :</translation>
    </message>
    <message>
        <source>Tile height (pixels):</source>
        <translation>Hauteur des pièces (px) :</translation>
    </message>
    <message>
        <source>Tile width (pixels):</source>
        <translation>Largeur des pièces (px) :</translation>
    </message>
    <message>
        <source>Frames per animation:</source>
        <translation>Images par animation :</translation>
    </message>
    <message>
        <source>Change colours</source>
        <translation>Modifier les couleurs</translation>
    </message>
    <message>
        <source>Change rows</source>
        <translation>Modifier les rangées</translation>
    </message>
    <message>
        <source>Change columns</source>
        <translation>Modifier les colonnes</translation>
    </message>
    <message>
        <source>Change tile height</source>
        <translation>Modifier la hauteur des pièces</translation>
    </message>
    <message>
        <source>Change tile width</source>
        <translation>Modifier la largeur des pièces</translation>
    </message>
    <message>
        <source>Change frames per animation</source>
        <translation>Modifier les images par animation</translation>
    </message>
    <message>
        <source>Animation pictures</source>
        <translation>Images d&apos;animation</translation>
    </message>
    <message>
        <source>Tile pictures</source>
        <translation>Images des pièces</translation>
    </message>
    <message>
        <source>One picture per colour, then one per enabled action tile. Magenta (255, 0, 255) is see-through. A strip of several pictures side by side becomes several tiles.</source>
        <translation>Une image par couleur, puis une par pièce d&apos;action activée. Le magenta (255, 0, 255) est transparent. Une bande de plusieurs images côte à côte donne plusieurs pièces.</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importer…</translation>
    </message>
    <message>
        <source>Import pictures</source>
        <translation>Importer des images</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Remplacer…</translation>
    </message>
    <message>
        <source>Replace the picture</source>
        <translation>Remplacer l&apos;image</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Remove picture</source>
        <translation>Supprimer l&apos;image</translation>
    </message>
    <message>
        <source>◀ Move</source>
        <translation>◀ Déplacer</translation>
    </message>
    <message>
        <source>Move ▶</source>
        <translation>Déplacer ▶</translation>
    </message>
    <message>
        <source>Move picture</source>
        <translation>Déplacer l&apos;image</translation>
    </message>
    <message>
        <source>Fit to the tile size</source>
        <translation>Ajuster à la taille des pièces</translation>
    </message>
    <message>
        <source>Fit pictures to the tile size</source>
        <translation>Ajuster les images à la taille des pièces</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Fond</translation>
    </message>
    <message>
        <source>Fit to the board</source>
        <translation>Ajuster au plateau</translation>
    </message>
    <message>
        <source>The game draws the background unscaled from the top left corner: stretch it to the board&apos;s size.</source>
        <translation>Le jeu dessine le fond sans mise à l&apos;échelle depuis le coin supérieur gauche : l&apos;étirer à la taille du plateau.</translation>
    </message>
    <message>
        <source>JPEG (small files)</source>
        <translation>JPEG (fichiers légers)</translation>
    </message>
    <message>
        <source>Bitmap (exact pixels)</source>
        <translation>Bitmap (pixels exacts)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Tiles over the background picture</source>
        <translation>Pièces sur l&apos;image de fond</translation>
    </message>
    <message>
        <source>Tiles on the background colour; the picture shows where tiles have gone</source>
        <translation>Pièces sur la couleur de fond ; l&apos;image apparaît là où les pièces sont parties</translation>
    </message>
    <message>
        <source>Stored as:</source>
        <translation>Enregistré en :</translation>
    </message>
    <message>
        <source>Background colour:</source>
        <translation>Couleur de fond :</translation>
    </message>
    <message>
        <source>Drawing:</source>
        <translation>Dessin :</translation>
    </message>
    <message>
        <source>Import a background</source>
        <translation>Importer un fond</translation>
    </message>
    <message>
        <source>Fit background</source>
        <translation>Ajuster le fond</translation>
    </message>
    <message>
        <source>Remove background</source>
        <translation>Supprimer le fond</translation>
    </message>
    <message>
        <source>Change background kind</source>
        <translation>Modifier le format du fond</translation>
    </message>
    <message>
        <source>Change background colour</source>
        <translation>Modifier la couleur de fond</translation>
    </message>
    <message>
        <source>Change drawing</source>
        <translation>Modifier le dessin</translation>
    </message>
    <message>
        <source>Sounds (WAV)</source>
        <translation>Sons (WAV)</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Import a sound</source>
        <translation>Importer un son</translation>
    </message>
    <message>
        <source>WAV sounds (*.wav);;All files (*)</source>
        <translation>Sons WAV (*.wav);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Remove sound</source>
        <translation>Supprimer le son</translation>
    </message>
    <message>
        <source>Removal animation</source>
        <translation>Animation de retrait</translation>
    </message>
    <message>
        <source>Removed tiles play the pictures below instead of shrinking</source>
        <translation>Les pièces retirées jouent les images ci-dessous au lieu de rétrécir</translation>
    </message>
    <message>
        <source>Undo plays them backwards</source>
        <translation>L&apos;annulation les joue à l&apos;envers</translation>
    </message>
    <message>
        <source>One sequence per colour</source>
        <translation>Une séquence par couleur</translation>
    </message>
    <message>
        <source>Pictures per sequence:</source>
        <translation>Images par séquence :</translation>
    </message>
    <message>
        <source>Change removal animation</source>
        <translation>Modifier l&apos;animation de retrait</translation>
    </message>
    <message>
        <source>Change undo animation</source>
        <translation>Modifier l&apos;animation d&apos;annulation</translation>
    </message>
    <message>
        <source>Change animation per colour</source>
        <translation>Modifier l&apos;animation par couleur</translation>
    </message>
    <message>
        <source>Change animation pictures</source>
        <translation>Modifier les images d&apos;animation</translation>
    </message>
    <message>
        <source>Action tiles</source>
        <translation>Pièces d&apos;action</translation>
    </message>
    <message>
        <source>Action tiles appear</source>
        <translation>Les pièces d&apos;action apparaissent</translation>
    </message>
    <message>
        <source>Change action tiles</source>
        <translation>Modifier les pièces d&apos;action</translation>
    </message>
    <message>
        <source>About one tile in this many becomes an action tile (0 and 1: none).</source>
        <translation>Environ une pièce sur ce nombre devient une pièce d&apos;action (0 et 1 : aucune).</translation>
    </message>
    <message>
        <source>One tile in:</source>
        <translation>Une pièce sur :</translation>
    </message>
    <message>
        <source>Change action tile chance</source>
        <translation>Modifier la fréquence des pièces d&apos;action</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>New &amp;from…</source>
        <translation>Nouveau à &amp;partir de…</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Ouvrir…</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>Fichiers &amp;récents</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;as…</source>
        <translation>Enregistrer &amp;sous…</translation>
    </message>
    <message>
        <source>&amp;Try it in the game</source>
        <translation>Essayer dans le &amp;jeu</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Aperçu</translation>
    </message>
    <message>
        <source>&amp;Deal again</source>
        <translation>Re&amp;distribuer</translation>
    </message>
    <message>
        <source>No background picture</source>
        <translation>Pas d&apos;image de fond</translation>
    </message>
    <message>
        <source>A background the designer cannot show</source>
        <translation>Un fond que l&apos;éditeur ne peut pas afficher</translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 pixels</translation>
    </message>
    <message>
        <source>No colour</source>
        <translation>Aucune couleur</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucun</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>Colour %1, %2</source>
        <translation>Couleur %1, %2</translation>
    </message>
    <message>
        <source>Picture %1</source>
        <translation>Image %1</translation>
    </message>
    <message>
        <source>Colour %1</source>
        <translation>Couleur %1</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>Inutilisée</translation>
    </message>
    <message>
        <source>Colour %1
missing</source>
        <translation>Couleur %1
manquante</translation>
    </message>
    <message>
        <source>%1
missing</source>
        <translation>%1
manquante</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Erreur : %1</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Avertissement : %1</translation>
    </message>
    <message>
        <source>No problems: the game takes this game type as it is.</source>
        <translation>Aucun problème : le jeu accepte ce type de jeu tel quel.</translation>
    </message>
    <message>
        <source>Errors: %1, warnings: %2. Errors make the game show its default game instead, so they must be fixed before saving. Double-click one to go to its field.</source>
        <translation>Erreurs : %1, avertissements : %2. Avec des erreurs, le jeu affiche son jeu par défaut : corrigez-les avant d&apos;enregistrer. Double-cliquez pour aller au champ.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sans titre</translation>
    </message>
    <message>
        <source>Set the tile width and height before importing pictures.</source>
        <translation>Définissez la largeur et la hauteur des pièces avant d&apos;importer des images.</translation>
    </message>
    <message>
        <source>Replace picture</source>
        <translation>Remplacer l&apos;image</translation>
    </message>
    <message>
        <source>Import picture</source>
        <translation>Importer une image</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>Import background</source>
        <translation>Importer le fond</translation>
    </message>
    <message>
        <source>Import sound</source>
        <translation>Importer le son</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 ouvert</translation>
    </message>
    <message>
        <source>%1 is not saved: the game would show its default game instead. Fix the errors in the checks panel first; the first one: %2</source>
        <translation>%1 n&apos;est pas enregistré : le jeu afficherait son jeu par défaut à la place. Corrigez d&apos;abord les erreurs du panneau Vérifications ; la première : %2</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 enregistré</translation>
    </message>
    <message>
        <source>Open a game type</source>
        <translation>Ouvrir un type de jeu</translation>
    </message>
    <message>
        <source>Save the game type</source>
        <translation>Enregistrer le type de jeu</translation>
    </message>
    <message>
        <source>The game would show its default game instead of this game type: fix the errors in the checks panel first.</source>
        <translation>Le jeu afficherait son jeu par défaut au lieu de ce type de jeu : corrigez d&apos;abord les erreurs du panneau Vérifications.</translation>
    </message>
    <message>
        <source>The game already has a game type %1. Replace it with this one?</source>
        <translation>Le jeu a déjà un type de jeu %1. Le remplacer par celui-ci ?</translation>
    </message>
    <message>
        <source>The game starts with %1.</source>
        <translation>Le jeu démarre avec %1.</translation>
    </message>
    <message>
        <source>The game plays %1 now.</source>
        <translation>Le jeu joue maintenant %1.</translation>
    </message>
    <message>
        <source>The list of recent files could not be written: %1</source>
        <translation>Impossible d&apos;écrire la liste des fichiers récents : %1</translation>
    </message>
</context>
<context>
    <name>plk::TNewFromDialog</name>
    <message>
        <source>New from…</source>
        <translation>Nouveau à partir de…</translation>
    </message>
    <message>
        <source>The built-in default game</source>
        <translation>Le jeu intégré par défaut</translation>
    </message>
    <message>
        <source>A game type file…</source>
        <translation>Un fichier de type de jeu…</translation>
    </message>
    <message>
        <source>Start from:</source>
        <translation>À partir de :</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>Rangées :</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>Colonnes :</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Couleurs :</translation>
    </message>
    <message>
        <source>%1 (mine)</source>
        <translation>%1 (le mien)</translation>
    </message>
    <message>
        <source>Start from a game type</source>
        <translation>Partir d&apos;un type de jeu</translation>
    </message>
    <message>
        <source>Game types (*.plk)</source>
        <translation>Types de jeu (*.plk)</translation>
    </message>
    <message>
        <source>The new game type needs a name.</source>
        <translation>Le nouveau type de jeu doit avoir un nom.</translation>
    </message>
</context>
<context>
    <name>plk::TPreviewBoard</name>
    <message>
        <source>The game cannot read this game type and would show its default game instead.</source>
        <translation>Le jeu ne peut pas lire ce type de jeu et afficherait son jeu par défaut à la place.</translation>
    </message>
    <message>
        <source>Nothing to deal: rows, columns, colours and the tile size must all be above 0.</source>
        <translation>Rien à distribuer : rangées, colonnes, couleurs et taille des pièces doivent toutes dépasser 0.</translation>
    </message>
    <message>
        <source>The board is too large for the preview.</source>
        <translation>Le plateau est trop grand pour l&apos;aperçu.</translation>
    </message>
    <message>
        <source>The game has only %1 tile picture(s) of the right size for %2 colours: some tiles stay blank.</source>
        <translation>Images de pièces à la bonne taille : %1, pour %2 couleurs : certaines pièces resteront vides.</translation>
    </message>
    <message>
        <source>Board cleared. Deal again to play on.</source>
        <translation>Plateau vidé. Redistribuez pour continuer.</translation>
    </message>
    <message>
        <source>No group left. Deal again to play on.</source>
        <translation>Plus aucun groupe. Redistribuez pour continuer.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>plk::GameLink</name>
    <message>
        <source>The game cannot be found. Start Plinkora once, so that it notes where it is, then try again.</source>
        <translation>No se encuentra el juego. Inicia Plinkora una vez para que anote dónde está y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>The game&apos;s save folder %1 does not exist. Choose one in the game&apos;s configuration (Ctrl+C), then try again.</source>
        <translation>La carpeta de guardado del juego, %1, no existe. Elige una en la configuración del juego (Ctrl+C) y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>The game type needs a name before the game can open it.</source>
        <translation>El tipo de juego necesita un nombre para que el juego pueda abrirlo.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be a file name in the game&apos;s save folder: it must not hold /, \, .. or control characters.</source>
        <translation>El nombre «%1» no puede ser un nombre de archivo en la carpeta de guardado del juego: no debe contener /, \, .. ni caracteres de control.</translation>
    </message>
    <message>
        <source>The name &quot;default&quot; belongs to the game&apos;s built-in game type; choose another.</source>
        <translation>El nombre «default» pertenece al tipo de juego integrado; elige otro.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; holds a full stop; the game&apos;s menu would list it only up to it. Choose a name without one.</source>
        <translation>El nombre «%1» contiene un punto; el menú del juego solo lo mostraría hasta él. Elige un nombre sin punto.</translation>
    </message>
    <message>
        <source>The name is too long for a file name.</source>
        <translation>El nombre es demasiado largo para un nombre de archivo.</translation>
    </message>
    <message>
        <source>The game type could not be saved as %1: %2</source>
        <translation>No se pudo guardar el tipo de juego como %1: %2</translation>
    </message>
    <message>
        <source>The game type was saved as %1, but the game&apos;s settings could not be written: %2</source>
        <translation>El tipo de juego se guardó como %1, pero no se pudo escribir la configuración del juego: %2</translation>
    </message>
    <message>
        <source>The game type was saved as %1, but the game %2 could not be started.</source>
        <translation>El tipo de juego se guardó como %1, pero no se pudo iniciar el juego %2.</translation>
    </message>
</context>
<context>
    <name>plk::PictureImport</name>
    <message>
        <source>%1 is no SVG picture that can be drawn.</source>
        <translation>%1 no es una imagen SVG que se pueda dibujar.</translation>
    </message>
    <message>
        <source>%1 would be drawn %2 × %3 pixels, which is too large.</source>
        <translation>%1 mediría %2 × %3 píxeles, demasiado grande.</translation>
    </message>
    <message>
        <source>%1 is a damaged or too large JPEG picture.</source>
        <translation>%1 es una imagen JPEG dañada o demasiado grande.</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels, which is too large.</source>
        <translation>%1 mide %2 × %3 píxeles, demasiado grande.</translation>
    </message>
    <message>
        <source>%1 is a damaged picture.</source>
        <translation>%1 es una imagen dañada.</translation>
    </message>
    <message>
        <source>%1 is a damaged picture: %2</source>
        <translation>%1 es una imagen dañada: %2</translation>
    </message>
    <message>
        <source>%1 is no PNG, JPEG, BMP or SVG picture.</source>
        <translation>%1 no es una imagen PNG, JPEG, BMP ni SVG.</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>No se pudo leer %1: %2</translation>
    </message>
    <message>
        <source>Scale the picture?</source>
        <translation>¿Escalar la imagen?</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels, but tiles are %4 × %5. Scaled, it becomes %6 tile(s):</source>
        <translation>%1 mide %2 × %3 píxeles, pero las fichas miden %4 × %5. Escalada, da este número de fichas: %6</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Antes</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Después</translation>
    </message>
    <message>
        <source>Take scaled</source>
        <translation>Usar escalada</translation>
    </message>
    <message>
        <source>%1 is no WAV sound (RIFF WAVE). Game types hold WAV sounds only: convert it to WAV first.</source>
        <translation>%1 no es un sonido WAV (RIFF WAVE). Los tipos de juego solo contienen sonidos WAV: conviértelo antes a WAV.</translation>
    </message>
</context>
<context>
    <name>plk::TDesignerWindow</name>
    <message>
        <source>New game</source>
        <translation>Partida nueva</translation>
    </message>
    <message>
        <source>Game won</source>
        <translation>Partida ganada</translation>
    </message>
    <message>
        <source>Game over</source>
        <translation>Fin de la partida</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Jugada</translation>
    </message>
    <message>
        <source>No move</source>
        <translation>Sin jugada</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>Bomb</source>
        <translation>Bomba</translation>
    </message>
    <message>
        <source>Row to the left</source>
        <translation>Fila a la izquierda</translation>
    </message>
    <message>
        <source>Row to the right</source>
        <translation>Fila a la derecha</translation>
    </message>
    <message>
        <source>Column upwards</source>
        <translation>Columna hacia arriba</translation>
    </message>
    <message>
        <source>Column down</source>
        <translation>Columna hacia abajo</translation>
    </message>
    <message>
        <source>Bonus</source>
        <translation>Bonificación</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Divisor</translation>
    </message>
    <message>
        <source>Game types (*.plk);;All files (*)</source>
        <translation>Tipos de juego (*.plk);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.bmp *.svg);;All files (*)</source>
        <translation>Imágenes (*.png *.jpg *.jpeg *.bmp *.svg);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved. Save them?</source>
        <translation>%1 tiene cambios sin guardar. ¿Guardarlos?</translation>
    </message>
    <message>
        <source>&lt;b&gt;Preview&lt;/b&gt; — play it with the mouse</source>
        <translation>&lt;b&gt;Vista previa&lt;/b&gt;: juega con el ratón</translation>
    </message>
    <message>
        <source>Deal again</source>
        <translation>Repartir</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Comprobaciones</translation>
    </message>
    <message>
        <source>Game type</source>
        <translation>Tipo de juego</translation>
    </message>
    <message>
        <source>https://scores.example.org/plinkora/ (empty: no web score list)</source>
        <translation>https://scores.example.org/plinkora/ (vacío: sin puntuaciones en línea)</translation>
    </message>
    <message>
        <source>Marked as a default game (the game does not act on it)</source>
        <translation>Marcado como juego predeterminado (el juego no lo tiene en cuenta)</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nombre:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Descripción:</translation>
    </message>
    <message>
        <source>Web score address:</source>
        <translation>Puntuaciones en línea:</translation>
    </message>
    <message>
        <source>Change name</source>
        <translation>Cambiar el nombre</translation>
    </message>
    <message>
        <source>Change description</source>
        <translation>Cambiar la descripción</translation>
    </message>
    <message>
        <source>Change web score address</source>
        <translation>Cambiar la dirección de puntuaciones</translation>
    </message>
    <message>
        <source>Change default flag</source>
        <translation>Cambiar la marca de predeterminado</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Tablero</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Colores:</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>Filas:</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>Columnas:</translation>
    </message>
    <message>
        <source>Tile height (pixels):</source>
        <translation>Alto de ficha (px):</translation>
    </message>
    <message>
        <source>Tile width (pixels):</source>
        <translation>Ancho de ficha (px):</translation>
    </message>
    <message>
        <source>Frames per animation:</source>
        <translation>Fotogramas por animación:</translation>
    </message>
    <message>
        <source>Change colours</source>
        <translation>Cambiar los colores</translation>
    </message>
    <message>
        <source>Change rows</source>
        <translation>Cambiar las filas</translation>
    </message>
    <message>
        <source>Change columns</source>
        <translation>Cambiar las columnas</translation>
    </message>
    <message>
        <source>Change tile height</source>
        <translation>Cambiar el alto de ficha</translation>
    </message>
    <message>
        <source>Change tile width</source>
        <translation>Cambiar el ancho de ficha</translation>
    </message>
    <message>
        <source>Change frames per animation</source>
        <translation>Cambiar los fotogramas por animación</translation>
    </message>
    <message>
        <source>Animation pictures</source>
        <translation>Imágenes de la animación</translation>
    </message>
    <message>
        <source>Tile pictures</source>
        <translation>Imágenes de las fichas</translation>
    </message>
    <message>
        <source>One picture per colour, then one per enabled action tile. Magenta (255, 0, 255) is see-through. A strip of several pictures side by side becomes several tiles.</source>
        <translation>Una imagen por color y luego una por cada ficha de acción activada. El magenta (255, 0, 255) es transparente. Una tira de varias imágenes en fila da varias fichas.</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importar…</translation>
    </message>
    <message>
        <source>Import pictures</source>
        <translation>Importar imágenes</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Reemplazar…</translation>
    </message>
    <message>
        <source>Replace the picture</source>
        <translation>Reemplazar la imagen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Remove picture</source>
        <translation>Quitar imagen</translation>
    </message>
    <message>
        <source>◀ Move</source>
        <translation>◀ Mover</translation>
    </message>
    <message>
        <source>Move ▶</source>
        <translation>Mover ▶</translation>
    </message>
    <message>
        <source>Move picture</source>
        <translation>Mover imagen</translation>
    </message>
    <message>
        <source>Fit to the tile size</source>
        <translation>Ajustar al tamaño de ficha</translation>
    </message>
    <message>
        <source>Fit pictures to the tile size</source>
        <translation>Ajustar imágenes al tamaño de ficha</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>Fit to the board</source>
        <translation>Ajustar al tablero</translation>
    </message>
    <message>
        <source>The game draws the background unscaled from the top left corner: stretch it to the board&apos;s size.</source>
        <translation>El juego dibuja el fondo sin escalar desde la esquina superior izquierda: estíralo al tamaño del tablero.</translation>
    </message>
    <message>
        <source>JPEG (small files)</source>
        <translation>JPEG (archivos pequeños)</translation>
    </message>
    <message>
        <source>Bitmap (exact pixels)</source>
        <translation>Mapa de bits (píxeles exactos)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Tiles over the background picture</source>
        <translation>Fichas sobre la imagen de fondo</translation>
    </message>
    <message>
        <source>Tiles on the background colour; the picture shows where tiles have gone</source>
        <translation>Fichas sobre el color de fondo; la imagen aparece donde ya no hay fichas</translation>
    </message>
    <message>
        <source>Stored as:</source>
        <translation>Guardado como:</translation>
    </message>
    <message>
        <source>Background colour:</source>
        <translation>Color de fondo:</translation>
    </message>
    <message>
        <source>Drawing:</source>
        <translation>Dibujo:</translation>
    </message>
    <message>
        <source>Import a background</source>
        <translation>Importar un fondo</translation>
    </message>
    <message>
        <source>Fit background</source>
        <translation>Ajustar el fondo</translation>
    </message>
    <message>
        <source>Remove background</source>
        <translation>Quitar el fondo</translation>
    </message>
    <message>
        <source>Change background kind</source>
        <translation>Cambiar el formato del fondo</translation>
    </message>
    <message>
        <source>Change background colour</source>
        <translation>Cambiar el color de fondo</translation>
    </message>
    <message>
        <source>Change drawing</source>
        <translation>Cambiar el dibujo</translation>
    </message>
    <message>
        <source>Sounds (WAV)</source>
        <translation>Sonidos (WAV)</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Import a sound</source>
        <translation>Importar un sonido</translation>
    </message>
    <message>
        <source>WAV sounds (*.wav);;All files (*)</source>
        <translation>Sonidos WAV (*.wav);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Remove sound</source>
        <translation>Quitar el sonido</translation>
    </message>
    <message>
        <source>Removal animation</source>
        <translation>Animación al quitar</translation>
    </message>
    <message>
        <source>Removed tiles play the pictures below instead of shrinking</source>
        <translation>Las fichas quitadas muestran las imágenes de abajo en vez de encogerse</translation>
    </message>
    <message>
        <source>Undo plays them backwards</source>
        <translation>Deshacer las reproduce al revés</translation>
    </message>
    <message>
        <source>One sequence per colour</source>
        <translation>Una secuencia por color</translation>
    </message>
    <message>
        <source>Pictures per sequence:</source>
        <translation>Imágenes por secuencia:</translation>
    </message>
    <message>
        <source>Change removal animation</source>
        <translation>Cambiar la animación al quitar</translation>
    </message>
    <message>
        <source>Change undo animation</source>
        <translation>Cambiar la animación al deshacer</translation>
    </message>
    <message>
        <source>Change animation per colour</source>
        <translation>Cambiar la animación por color</translation>
    </message>
    <message>
        <source>Change animation pictures</source>
        <translation>Cambiar las imágenes de la animación</translation>
    </message>
    <message>
        <source>Action tiles</source>
        <translation>Fichas de acción</translation>
    </message>
    <message>
        <source>Action tiles appear</source>
        <translation>Aparecen fichas de acción</translation>
    </message>
    <message>
        <source>Change action tiles</source>
        <translation>Cambiar las fichas de acción</translation>
    </message>
    <message>
        <source>About one tile in this many becomes an action tile (0 and 1: none).</source>
        <translation>Más o menos una de cada tantas fichas es de acción (0 y 1: ninguna).</translation>
    </message>
    <message>
        <source>One tile in:</source>
        <translation>Una ficha de cada:</translation>
    </message>
    <message>
        <source>Change action tile chance</source>
        <translation>Cambiar la frecuencia de fichas de acción</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>New &amp;from…</source>
        <translation>Nuevo &amp;desde…</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Abrir…</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>Abrir &amp;reciente</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Save &amp;as…</source>
        <translation>Guardar &amp;como…</translation>
    </message>
    <message>
        <source>&amp;Try it in the game</source>
        <translation>&amp;Probar en el juego</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Vista previa</translation>
    </message>
    <message>
        <source>&amp;Deal again</source>
        <translation>&amp;Repartir</translation>
    </message>
    <message>
        <source>No background picture</source>
        <translation>Sin imagen de fondo</translation>
    </message>
    <message>
        <source>A background the designer cannot show</source>
        <translation>Un fondo que el editor no puede mostrar</translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 píxeles</translation>
    </message>
    <message>
        <source>No colour</source>
        <translation>Sin color</translation>
    </message>
    <message>
        <source>none</source>
        <translation>ninguno</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>Colour %1, %2</source>
        <translation>Color %1, %2</translation>
    </message>
    <message>
        <source>Picture %1</source>
        <translation>Imagen %1</translation>
    </message>
    <message>
        <source>Colour %1</source>
        <translation>Color %1</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>Sin usar</translation>
    </message>
    <message>
        <source>Colour %1
missing</source>
        <translation>Color %1
falta</translation>
    </message>
    <message>
        <source>%1
missing</source>
        <translation>%1
falta</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Aviso: %1</translation>
    </message>
    <message>
        <source>No problems: the game takes this game type as it is.</source>
        <translation>Sin problemas: el juego acepta este tipo de juego tal cual.</translation>
    </message>
    <message>
        <source>Errors: %1, warnings: %2. Errors make the game show its default game instead, so they must be fixed before saving. Double-click one to go to its field.</source>
        <translation>Errores: %1, avisos: %2. Con errores, el juego muestra su juego predeterminado: corrígelos antes de guardar. Doble clic para ir al campo.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sin título</translation>
    </message>
    <message>
        <source>Set the tile width and height before importing pictures.</source>
        <translation>Fija el ancho y el alto de las fichas antes de importar imágenes.</translation>
    </message>
    <message>
        <source>Replace picture</source>
        <translation>Reemplazar imagen</translation>
    </message>
    <message>
        <source>Import picture</source>
        <translation>Importar imagen</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>No se pudo leer %1: %2</translation>
    </message>
    <message>
        <source>Import background</source>
        <translation>Importar fondo</translation>
    </message>
    <message>
        <source>Import sound</source>
        <translation>Importar sonido</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 abierto</translation>
    </message>
    <message>
        <source>%1 is not saved: the game would show its default game instead. Fix the errors in the checks panel first; the first one: %2</source>
        <translation>%1 no se ha guardado: el juego mostraría en su lugar su juego predeterminado. Corrige antes los errores del panel Comprobaciones; el primero: %2</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 guardado</translation>
    </message>
    <message>
        <source>Open a game type</source>
        <translation>Abrir un tipo de juego</translation>
    </message>
    <message>
        <source>Save the game type</source>
        <translation>Guardar el tipo de juego</translation>
    </message>
    <message>
        <source>The game would show its default game instead of this game type: fix the errors in the checks panel first.</source>
        <translation>El juego mostraría su juego predeterminado en lugar de este tipo de juego: corrige antes los errores del panel Comprobaciones.</translation>
    </message>
    <message>
        <source>The game already has a game type %1. Replace it with this one?</source>
        <translation>El juego ya tiene un tipo de juego %1. ¿Reemplazarlo por este?</translation>
    </message>
    <message>
        <source>The game starts with %1.</source>
        <translation>El juego se inicia con %1.</translation>
    </message>
    <message>
        <source>The game plays %1 now.</source>
        <translation>El juego juega ahora a %1.</translation>
    </message>
    <message>
        <source>The list of recent files could not be written: %1</source>
        <translation>No se pudo escribir la lista de archivos recientes: %1</translation>
    </message>
</context>
<context>
    <name>plk::TNewFromDialog</name>
    <message>
        <source>New from…</source>
        <translation>Nuevo desde…</translation>
    </message>
    <message>
        <source>The built-in default game</source>
        <translation>El juego predeterminado integrado</translation>
    </message>
    <message>
        <source>A game type file…</source>
        <translation>Un archivo de tipo de juego…</translation>
    </message>
    <message>
        <source>Start from:</source>
        <translation>Partir de:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nombre:</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>Filas:</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>Columnas:</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Colores:</translation>
    </message>
    <message>
        <source>%1 (mine)</source>
        <translation>%1 (mío)</translation>
    </message>
    <message>
        <source>Start from a game type</source>
        <translation>Partir de un tipo de juego</translation>
    </message>
    <message>
        <source>Game types (*.plk)</source>
        <translation>Tipos de juego (*.plk)</translation>
    </message>
    <message>
        <source>The new game type needs a name.</source>
        <translation>El nuevo tipo de juego necesita un nombre.</translation>
    </message>
</context>
<context>
    <name>plk::TPreviewBoard</name>
    <message>
        <source>The game cannot read this game type and would show its default game instead.</source>
        <translation>El juego no puede leer este tipo de juego y mostraría en su lugar su juego predeterminado.</translation>
    </message>
    <message>
        <source>Nothing to deal: rows, columns, colours and the tile size must all be above 0.</source>
        <translation>Nada que repartir: filas, columnas, colores y tamaño de ficha deben ser mayores que 0.</translation>
    </message>
    <message>
        <source>The board is too large for the preview.</source>
        <translation>El tablero es demasiado grande para la vista previa.</translation>
    </message>
    <message>
        <source>The game has only %1 tile picture(s) of the right size for %2 colours: some tiles stay blank.</source>
        <translation>Imágenes de ficha del tamaño correcto: %1, para %2 colores: algunas fichas quedan en blanco.</translation>
    </message>
    <message>
        <source>Board cleared. Deal again to play on.</source>
        <translation>Tablero despejado. Reparte de nuevo para seguir.</translation>
    </message>
    <message>
        <source>No group left. Deal again to play on.</source>
        <translation>No quedan grupos. Reparte de nuevo para seguir.</translation>
    </message>
</context>
</TS>

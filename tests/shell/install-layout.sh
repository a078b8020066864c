#!/bin/sh
# Installs the build into a scratch prefix and checks that the application menu can find the
# game and its game type designer: the programs, valid menu entries naming them, and the icons the
# entries name; and that the desktop knows game type files (*.plk) and opens them in the designer.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/plinkora"
entry="$prefix/share/applications/plinkora.desktop"
test -f "$entry"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi
grep -qx 'Exec=plinkora' "$entry"
grep -qx 'Icon=plinkora' "$entry"
for size in 16 32 48 256; do test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/plinkora.png"; done
# The games a new save folder starts with, where the program looks for them.
test -s "$prefix/share/plinkora/games/ZovozUvid.plk"

# The designer, its menu entry and icon.
test -x "$prefix/bin/plinkora-designer"
designer="$prefix/share/applications/plinkora-designer.desktop"
test -f "$designer"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$designer"; fi
grep -qx 'Exec=plinkora-designer %F' "$designer"
grep -qx 'Icon=plinkora-designer' "$designer"
grep -qx 'MimeType=application/x-plinkora-gametype;' "$designer"
for size in 16 32 48 256; do
  test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/plinkora-designer.png"
  test -s "$prefix/share/icons/hicolor/${size}x${size}/mimetypes/application-x-plinkora-gametype.png"
done
# The file type: the desktop's own compiler must take it, find *.plk, and know the first bytes of a
# game type file (the length 25 as four bytes, then the magic text).
types="$prefix/share/mime/packages/plinkora-gametype.xml"
test -f "$types"
for tool in update-mime-database update-desktop-database gio; do
  command -v $tool >/dev/null || { echo "install-layout: $tool is missing (scripts/deps.sh)" >&2; exit 1; }
done
# As a desktop sees the installed files: its caches made, nothing of the user's own in the way.
export XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$prefix/nohome" XDG_CONFIG_HOME="$prefix/nohome"
out=$(update-mime-database "$prefix/share/mime" 2>&1)
if [ -n "$out" ]; then echo "update-mime-database: $out" >&2; exit 1; fi
update-desktop-database "$prefix/share/applications"
# A game type file under another name is still one, by its first bytes; a .plk file is one by its
# name; and the designer opens them.
cp "$prefix/share/plinkora/games/ZovozUvid.plk" "$prefix/renamed.bin"
printf 'x' > "$prefix/empty.plk"
gio info -a standard::content-type "$prefix/renamed.bin" | grep -q 'standard::content-type: application/x-plinkora-gametype$'
gio info -a standard::content-type "$prefix/empty.plk" | grep -q 'standard::content-type: application/x-plinkora-gametype$'
# The desktop lists a program only when it finds it on the PATH.
PATH="$prefix/bin:$PATH" gio mime application/x-plinkora-gametype | grep -q "Default application.*plinkora-designer.desktop"
echo "installed layout ok"

#!/bin/sh
# Installs the build into a scratch prefix and checks that the application menu can find the
# game and its game type designer: the programs, valid menu entries naming them, and the icons the
# entries name; and that the desktop knows game type files (*.plk), opens them in the designer and
# offers the game to play them.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
# A program, its menu entry (valid, starting it with the file argument given, opening game type
# files) and the icon the entry names, in every size.
program_in_menu() {
  test -x "$prefix/bin/$1"
  entry="$prefix/share/applications/$1.desktop"
  test -f "$entry"
  if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi
  grep -qx "Exec=$1 $2" "$entry"
  grep -qx "Icon=$1" "$entry"
  grep -qx 'MimeType=application/x-plinkora-gametype;' "$entry"
  for size in 16 32 48 256; do test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/$1.png"; done
}
program_in_menu plinkora %f
program_in_menu plinkora-designer %F
# The games a new save folder starts with, where the program looks for them.
test -s "$prefix/share/plinkora/games/ZovozUvid.plk"
# The file type's icon.
for size in 16 32 48 256; do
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
# name.
cp "$prefix/share/plinkora/games/ZovozUvid.plk" "$prefix/renamed.bin"
printf 'x' > "$prefix/empty.plk"
gio info -a standard::content-type "$prefix/renamed.bin" | grep -q 'standard::content-type: application/x-plinkora-gametype$'
gio info -a standard::content-type "$prefix/empty.plk" | grep -q 'standard::content-type: application/x-plinkora-gametype$'
# The designer opens them; the game is offered to play them. (The desktop lists a program only
# when it finds it on the PATH.)
PATH="$prefix/bin:$PATH" gio mime application/x-plinkora-gametype >"$prefix/handlers"
grep -q "Default application.*plinkora-designer.desktop" "$prefix/handlers"
grep -q "^	plinkora.desktop$" "$prefix/handlers"
# What software centres read: the metainfo, valid together with the menu entry it launches.
metainfo="$prefix/share/metainfo/net.tarnwick.plinkora.metainfo.xml"
test -f "$metainfo"
command -v appstreamcli >/dev/null || { echo "appstreamcli is missing (Debian package appstream)" >&2; exit 1; }
appstreamcli validate --no-net --pedantic "$metainfo"
appstreamcli validate-tree --no-net "$prefix"
# The language files, where the installed program looks for them.
for language in Deutsch Français Nederlands Español Italiano Polski; do
    test -s "$prefix/share/plinkora/languages/$language.dll"
done
# The installed program's first start in a German locale finds them and picks German.
home="$prefix/home"
mkdir -p "$home"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" LANG=de_DE.UTF-8 LC_ALL= \
    LC_MESSAGES= QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-bus" \
    timeout 5 "$prefix/bin/plinkora" >/dev/null 2>&1 || true
grep -qx '"Programmsprache"="Deutsch"' "$home/.config/plinkora/user.reg"
echo "installed layout ok"

#!/bin/sh
# Installs the build into a scratch prefix and checks that the application menu can find the
# game: the program, a valid menu entry naming it, and the icon the entry names.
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
# What software centres read: the metainfo, valid together with the menu entry it launches.
metainfo="$prefix/share/metainfo/net.tarnwick.plinkora.metainfo.xml"
test -f "$metainfo"
command -v appstreamcli >/dev/null || { echo "appstreamcli is missing (Debian package appstream)" >&2; exit 1; }
appstreamcli validate --no-net --pedantic "$metainfo"
appstreamcli validate-tree --no-net "$prefix"
# The games a new save folder starts with, where the program looks for them.
test -s "$prefix/share/plinkora/games/ZovozUvid.plk"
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

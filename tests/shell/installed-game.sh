#!/bin/sh
# Installs the build into a scratch prefix and plays the installed game as a new user would: in a
# fresh home, headless, on a session bus of its own. The game must keep its files in the user's
# data folder, offer the shipped game types there (its first game is the shipped ZovozUvid, which
# the remote control reports), and write nothing into the prefix's program folder, whoever runs it.
set -eu
build=$1
for tool in dbus-run-session gdbus; do
    command -v "$tool" >/dev/null || { echo "installed-game: $tool is missing (scripts/deps.sh)" >&2; exit 1; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -s "$prefix/share/plinkora/games/ZovozUvid.plk"
ls -A "$prefix/bin" >"$prefix/bin-before"

home="$prefix/home"
mkdir -p "$home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL= LC_MESSAGES=
# Started from elsewhere than its folder, as a menu entry starts it.
cd "$home"
dbus-run-session -- sh -eu -c '
    "$1/bin/plinkora" >"$HOME/game.log" 2>&1 &
    game=$!
    trap "kill $game 2>/dev/null || true" EXIT
    gdbus wait --session --timeout 30 net.tarnwick.dde.plinkora
    ask() {
        gdbus call --session --dest net.tarnwick.dde.plinkora --object-path /ddeServer \
            --method net.tarnwick.Dde.Execute "$1" >/dev/null
        gdbus call --session --dest net.tarnwick.dde.plinkora --object-path /ddeServer \
            --method net.tarnwick.Dde.Request ddeServerItem
    }
    # The first start asks for the shipped game type: found, it is the game played.
    first=$(ask GAMECONFIG)
    case $first in
        *"ZovozUvid;10;14;"*) ;;
        *) echo "the installed game plays $first, not the shipped ZovozUvid" >&2; cat "$HOME/game.log" >&2; exit 1 ;;
    esac
    # The game menu offers it: asked for by name after the built-in game, it is played again.
    ask OPENGAMEdefault >/dev/null
    ask OPENGAMEZovozUvid >/dev/null
    again=$(ask GAMECONFIG)
    case $again in
        *"ZovozUvid;10;14;"*) ;;
        *) echo "the game menu did not offer ZovozUvid: $again" >&2; exit 1 ;;
    esac
    kill -TERM $game
    wait $game || true
    trap - EXIT
' sh "$prefix"
# The save folder is the user's data folder, holding the shipped game types.
test -s "$home/.local/share/plinkora/ZovozUvid.plk"
# Nothing of the game's files went into the program folder.
ls -A "$prefix/bin" >"$prefix/bin-after"
if ! cmp -s "$prefix/bin-before" "$prefix/bin-after"; then
    echo "the installed game wrote into $prefix/bin:" >&2
    diff "$prefix/bin-before" "$prefix/bin-after" >&2 || true
    exit 1
fi
echo "installed game ok"

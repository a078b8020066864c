#!/bin/sh
# Makes the Debian package from the build (cpack -G DEB, into a scratch folder) and checks it: the
# files that must be in it, its dependencies from dpkg-shlibdeps, no lintian errors, and the
# unpacked program's first start finding its language files and seeding its save folder in the
# user's data folder.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in cpack dpkg-deb lintian; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (Debian packages cmake, dpkg, lintian)" >&2; exit 1; }
done
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/out/plinkora_*.deb)

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
bin=$(grep -E '^/usr/(bin|games)/plinkora$' "$work/contents")
for path in \
    /usr/share/applications/plinkora.desktop \
    /usr/share/metainfo/net.tarnwick.plinkora.metainfo.xml \
    /usr/share/icons/hicolor/16x16/apps/plinkora.png \
    /usr/share/icons/hicolor/256x256/apps/plinkora.png \
    /usr/share/plinkora/games/ZovozUvid.plk \
    /usr/share/plinkora/languages/Deutsch.dll \
    /usr/share/plinkora/languages/Français.dll \
    /usr/share/plinkora/languages/Nederlands.dll \
    /usr/share/plinkora/languages/Español.dll \
    /usr/share/plinkora/languages/Italiano.dll \
    /usr/share/plinkora/languages/Polski.dll \
    /usr/share/man/man6/plinkora.6.gz \
    /usr/share/doc/plinkora/copyright \
    /usr/share/doc/plinkora/changelog.gz \
    /usr/bin/plinkora-designer \
    /usr/share/man/man1/plinkora-designer.1.gz \
    /usr/bin/plinkora-scores \
    /usr/share/man/man8/plinkora-scores.8.gz; do
    grep -qxF "$path" "$work/contents" || { echo "missing from the package: $path" >&2; exit 1; }
done
# The service's systemd unit where Debian 12's systemd keeps the units of packages (its
# systemd.pc names /lib/systemd/system), and nowhere else.
unit=/lib/systemd/system/plinkora-scores.service
grep -qxF "$unit" "$work/contents" || { echo "missing from the package: $unit" >&2; exit 1; }
if grep -E '\.service$' "$work/contents" | grep -vxF "$unit"; then echo "a unit in another place" >&2; exit 1; fi
# Nothing else outside /usr, nothing of the build or the tests.
if grep -vE '^/usr(/|$)|^/$|^/lib/?$|^/lib/systemd/?$|^/lib/systemd/system/?$' "$work/contents" | grep -vxF "$unit"; then
    echo "files outside /usr" >&2; exit 1
fi
if grep -E 'tst_|\.res$|\.rc$|/include/' "$work/contents"; then echo "build or test files in the package" >&2; exit 1; fi
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libchm1 libjpeg62-turbo libsdl2-2.0-0 fonts-liberation; do
    echo "$depends" | grep -q "$library" || { echo "Depends lacks $library: $depends" >&2; exit 1; }
done

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; exit 1; }

# The unpacked program, as installed, in a French locale with an empty home.
dpkg-deb -x "$deb" "$work/root"
# The unit starts the program the package installs.
exec_start=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$work/root$unit")
[ "$exec_start" = /usr/bin/plinkora-scores ] || { echo "the unit's ExecStart is $exec_start" >&2; exit 1; }
test -x "$work/root$exec_start" || { echo "the unit's program $exec_start is not in the package" >&2; exit 1; }
home=$work/home
mkdir -p "$home"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" LANG=fr_FR.UTF-8 LC_ALL= \
    LC_MESSAGES= QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-bus" \
    timeout 5 "$work/root$bin" >/dev/null 2>&1 || true
grep -qx '"Programmsprache"="Français"' "$home/.config/plinkora/user.reg"
# An installed game keeps its files in the user's data folder, whoever runs it (root too), and
# writes nothing beside its program.
test -s "$home/.local/share/plinkora/ZovozUvid.plk"
if [ -n "$(find "$(dirname "$work/root$bin")" -newer "$deb" ! -type d)" ]; then
    echo "the unpacked program wrote into its own folder" >&2; exit 1
fi
echo "package ok: $(basename "$deb"), $(wc -l <"$work/contents") entries"

# Debian packages the game needs to build, test and run. Sourced by scripts/run and scripts/test.
PLK_BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libjpeg-dev libsdl2-dev
  libchm-dev
  qt6-svg-dev
  # The designer's translations: Qt's translation tools (lupdate, lrelease in qt6-l10n-tools) and
  # their CMake functions (qt6-tools-dev).
  qt6-l10n-tools qt6-tools-dev
  fonts-liberation
  # The web score service: Boost.Beast (headers), the Qt SQL drivers for SQLite and PostgreSQL.
  libboost-dev libqt6sql6-sqlite libqt6sql6-psql zlib1g-dev
  # Results go to a web score service with libcurl (src/scores/HttpGet.h says why).
  libcurl4-openssl-dev
  # The language files are resource-only Windows libraries, made from resources/texts by the
  # Windows resource tools.
  binutils-mingw-w64
)
# Only the tests need these: a virtual X server, the desktop entry validator and launcher, the
# file type compiler (update-mime-database) for the game type files' type, the mouse, keyboard and
# window picture tools (xdotool, xwd) that drive the game in the end-to-end tests, a window manager
# (openbox) and its window property reader (xprop, in x11-utils) for the camouflage test, a private
# session bus (dbus-run-session) for the remote control's test, the AppStream validator
# (appstream) for the metainfo, lintian for the Debian package, and Qt's own translations
# (qt6-translations-l10n) that the designer shows beside its own in a German locale.
PLK_TEST_PACKAGES=(xvfb xauth desktop-file-utils shared-mime-info libglib2.0-bin appstream lintian xdotool x11-apps dbus-daemon openbox x11-utils
  qt6-translations-l10n)
# The web score service's tests: a real PostgreSQL server of their own, an HTML validator, the
# SQLite shell (a database of a newer schema), curl and python3 (free ports, the e2e page check).
PLK_TEST_PACKAGES+=(postgresql-15 tidy sqlite3 curl python3)
# Only the web score service's benchmark (bench/scores_bench.sh) needs wrk.
# Only re-making the committed test pictures and sounds (tests/gametype/data/make-data.sh) and the
# README's pictures (scripts/screenshots.sh, which also needs xvfb, xdotool and x11-apps) need
# imagemagick libjpeg-turbo-progs sox.

plk_install_missing() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds; further arguments name the targets to build (all when none).
plk_configure_and_build() {
  local root=$1 build=$2
  shift 2
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$build" --target "$@"
  else
    cmake --build "$build"
  fi
}

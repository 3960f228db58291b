# Sourced by tools/build.sh and tools/test.sh: installs whatever of the
# build's prerequisites this Debian 12 machine lacks, and says so.
set -eu

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export DEBIAN_FRONTEND=noninteractive

# Packages the modules, the host and the tests need, as "package:check" where
# check is a file whose presence shows the package is installed. The panel
# window's tests run it on a private X display (Xvfb), click it with xdotool
# and compare screenshots with ImageMagick.
PREREQUISITES="
cmake:/usr/bin/cmake
make:/usr/bin/make
g++:/usr/bin/g++
g++-mingw-w64-i686-posix:/usr/bin/i686-w64-mingw32-g++-posix
gcc-mingw-w64-i686-posix:/usr/bin/i686-w64-mingw32-gcc-posix
binutils-mingw-w64-i686:/usr/bin/i686-w64-mingw32-windres
wine:/usr/bin/wine
wine32:i386:/usr/lib/wine/wine
googletest:/usr/src/googletest/CMakeLists.txt
libstb-dev:/usr/include/stb/stb_image_write.h
fonts-liberation:/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
fonts-dseg:/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf
xvfb:/usr/bin/Xvfb
xdotool:/usr/bin/xdotool
imagemagick:/usr/bin/compare
"

install_prerequisites() {
  missing=""
  for entry in $PREREQUISITES; do
    package=${entry%:/*}
    check=/${entry#*:/}
    [ -e "$check" ] || missing="$missing $package"
  done
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "== adding the i386 architecture (Wine runs the 32-bit gauges)"
    dpkg --add-architecture i386
    need_update=1
  fi
  if [ -n "$missing" ]; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "missing packages:$missing; run this command as root to install them" >&2
      exit 1
    fi
    echo "== installing:$missing"
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq $missing >/dev/null
  elif [ "${need_update:-0}" = 1 ]; then
    apt-get update -qq
  fi
  if [ ! -f "${WINEPREFIX:-$HOME/.wine}/system.reg" ]; then
    echo "== creating the Wine prefix (once, about 10 seconds)"
    wineboot --init >/dev/null 2>&1 || true
    wineserver -w || true
  fi
}

configure_and_build() {
  build_dir=$1
  shift
  echo "== configuring in $build_dir"
  cmake -S "$ROOT" -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" "$@" >/dev/null
  echo "== building"
  cmake --build "$build_dir" -j "$(nproc)" -- --no-print-directory 2>&1 | grep -E "error|warning|Built target" || true
  cmake --build "$build_dir" -j "$(nproc)" >/dev/null
}

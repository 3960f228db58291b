# Sourced by tools/build.sh, tools/test.sh and tools/release.sh: installs
# whatever of the build's prerequisites this Debian 12 machine lacks, and
# says so.
set -eu

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export DEBIAN_FRONTEND=noninteractive

# Packages the modules, the host and the tests need, as "package:check" where
# check is a file whose presence shows the package is installed. The panel
# window's tests run it on a private X display (Xvfb), click it with xdotool
# and compare screenshots with ImageMagick. The release command reads the
# commit with git and draws the reference and packs the archive with Python;
# the workbench's reference pages are written with Python-Markdown and loaded
# in headless Chromium by their test.
# The kit's test builds a new gauge with Ninja, whose build file is reloaded
# as soon as a new gauge folder has changed it.
# The fuzz targets build natively with clang and its libFuzzer and sanitizer
# runtimes.
PREREQUISITES="
cmake:/usr/bin/cmake
make:/usr/bin/make
ninja-build:/usr/bin/ninja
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
python3:/usr/bin/python3
python3-markdown:/usr/lib/python3/dist-packages/markdown/__init__.py
chromium:/usr/bin/chromium
git:/usr/bin/git
clang:/usr/bin/clang++
libclang-rt-14-dev:/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a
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
  enable_32bit_programs
  if [ ! -f "${WINEPREFIX:-$HOME/.wine}/system.reg" ]; then
    echo "== creating the Wine prefix (once, about 10 seconds)"
    wineboot --init >/dev/null 2>&1 || true
    wineserver -w || true
  fi
}

# Wine runs the gauges as 32-bit programs. Some virtual machines run 64-bit
# programs only (a 32-bit program fails with "Exec format error"); there the
# 32-bit side of Wine runs under QEMU's user-mode emulator, registered with
# the kernel for 32-bit x86 programs, and Wine's server runs as a 64-bit
# program. QEMU 10 or later is needed (earlier ones misplace Wine's memory
# reservations): Debian 12 has it in bookworm-backports.
I386_ELF_MAGIC='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
I386_ELF_MASK='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
BINFMT=/proc/sys/fs/binfmt_misc

enable_32bit_programs() {
  /lib/ld-linux.so.2 --version >/dev/null 2>&1 && return 0
  echo "== this machine runs no 32-bit programs: running Wine's 32-bit side under QEMU"
  if [ ! -x /usr/bin/qemu-i386 ] || ! /usr/bin/qemu-i386 --version | grep -Eq 'version (1[0-9]|[2-9][0-9])\.'; then
    if ! grep -rqs bookworm-backports /etc/apt/sources.list /etc/apt/sources.list.d/; then
      printf 'Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        >/etc/apt/sources.list.d/bookworm-backports.sources
    fi
    apt-get update -qq
    apt-get install -y -qq -t bookworm-backports qemu-user-static >/dev/null
  fi
  [ -x /usr/lib/wine/wineserver64 ] || apt-get install -y -qq wine64 >/dev/null
  [ -f "$BINFMT/register" ] || mount -t binfmt_misc binfmt_misc "$BINFMT"
  # "F" opens the emulator now, so a later upgrade of it needs registering anew.
  [ -e "$BINFMT/qemu-i386" ] && echo -1 >"$BINFMT/qemu-i386"
  printf ':qemu-i386:M::%s:%s:/usr/bin/qemu-i386:F\n' "$I386_ELF_MAGIC" "$I386_ELF_MASK" >"$BINFMT/register"
  if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    echo "cannot run 32-bit programs even under QEMU; Wine cannot run the gauges here" >&2
    exit 1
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

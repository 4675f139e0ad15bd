#!/usr/bin/env bash
# Installs the Debian packages that ansintro needs, and only those missing:
#   scripts/install-deps.sh play   what building, installing and playing need (`make`, `make play`)
#   scripts/install-deps.sh test   that and the test tools (`make test`, the default)
# As root it runs apt-get itself; otherwise it uses sudo when sudo works without a password
# prompt on a non-terminal; otherwise it prints the exact command to run and stops.
# The same lists serve Debian 12 and 13: a package whose name carries a version is chosen by
# what the release offers.
set -euo pipefail

group=${1:-test}
case "$group" in
  play|test) ;;
  *) echo "usage: scripts/install-deps.sh [play|test]" >&2; exit 2 ;;
esac

play_packages=(
  build-essential cmake pkg-config   # the host toolchain
  nasm                               # assembles the 8086 program
  libx86emu-dev                      # real-mode 8086 emulation for the harness and the player
  libcli11-dev                       # the command line of ansintro
  libgif-dev libpng-dev zlib1g-dev   # GIF and PNG output of `ansintro render`
  fonts-pc libfreetype-dev           # the IBM VGA ROM font `ansintro render` draws with, and FreeType to draw it
  console-data                       # the fallback CP437 8x16 font when fonts-pc is missing
  libzip-dev                         # writes the release pack of `ansintro pack`
  nettle-dev                         # SHA-256 and base64 for the web page's policy and data
)
test_packages=(
  libgtest-dev libgmock-dev          # unit and integration tests
  libbenchmark-dev                   # benchmarks
  dosbox                             # a real DOS to run INTRO.EXE in (tests, `make dosbox`)
  tmux                               # end-to-end tests of the terminal player and the ANSImation
  asciinema                          # plays the .cast files of `ansintro render` (and checks them in tests)
  clang                              # the libFuzzer targets; their runtime follows below
  ansilove                           # the reference renderer in the render benchmark
  emscripten chromium                # the web page: its WebAssembly build and headless browser tests
  firefox-esr                        # the web page's browser tests in Firefox too (driven through its Marionette port)
  pv                                 # paces a stream at a modem's speed, for the ANSImation tests
  python3                            # art/tools/draw_pictures.py, which draws the built-in pictures
  help2man dpkg-dev                  # the man page from --help, and the .deb of `make deb`
  libunicorn-dev                     # an independent x86 CPU the harness is fuzzed against
)

packages=("${play_packages[@]}")
[ "$group" = test ] && packages+=("${test_packages[@]}")

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# The sanitizer and libFuzzer runtime of the clang that the `clang` package stands for:
# libclang-rt-14-dev on Debian 12, libclang-rt-19-dev on Debian 13. Empty while that is unknown
# (clang not installed and no package lists yet).
clang_runtime() {
  local depends
  depends=$(dpkg-query -W -f='${Depends}' clang 2>/dev/null || true)
  [ -n "$depends" ] || depends=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: //p')
  local version
  version=$(grep -o 'clang-[0-9][0-9]*' <<<"$depends" | head -n 1 | cut -d- -f2 || true)
  [ -n "$version" ] && echo "libclang-rt-$version-dev"
  return 0
}

missing_of() {
  local p
  for p in "$@"; do installed "$p" || echo "$p"; done
}

apt_install() {
  echo "install-deps: installing $*" >&2
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
  else
    echo "install-deps: missing Debian packages; run this, then try again:" >&2
    echo "  sudo apt-get install $*" >&2
    exit 1
  fi
}

mapfile -t missing < <(missing_of "${packages[@]}")
if [ "$group" = test ]; then
  runtime=$(clang_runtime)
  [ -n "$runtime" ] && ! installed "$runtime" && missing+=("$runtime")
fi
[ ${#missing[@]} -eq 0 ] || apt_install "${missing[@]}"

# A first install of clang tells only now which runtime goes with it.
if [ "$group" = test ] && [ -z "${runtime:-}" ]; then
  runtime=$(clang_runtime)
  if [ -z "$runtime" ]; then
    echo "install-deps: cannot tell which libclang-rt-N-dev goes with clang" >&2
    exit 1
  fi
  installed "$runtime" || apt_install "$runtime"
fi
exit 0

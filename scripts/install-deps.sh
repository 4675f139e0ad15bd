#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need, and only those missing.
# As root it runs apt-get itself; otherwise it uses sudo when sudo works without a password
# prompt on a non-terminal; otherwise it prints the exact command to run and stops.
set -euo pipefail

packages=(
  build-essential cmake pkg-config   # the host toolchain
  nasm                               # assembles the 8086 program
  libx86emu-dev                      # real-mode 8086 emulation for the harness and the player
  libcli11-dev                       # the command line of ansintro
  libgtest-dev libgmock-dev          # unit and integration tests
  libbenchmark-dev                   # benchmarks
  libgif-dev libpng-dev zlib1g-dev   # GIF and PNG output of `ansintro render`
  fonts-pc libfreetype-dev           # the IBM VGA ROM font as TrueType, and FreeType to draw it
  console-data                       # the fallback CP437 8x16 font when fonts-pc is missing
  dosbox                             # a real DOS to run INTRO.EXE in (tests, `make dosbox`)
  tmux                               # end-to-end tests of the terminal player and the ANSImation
  pv                                 # paces an ANSImation into a terminal (its test, and by hand)
  asciinema                          # plays the .cast files of `ansintro render` (and checks them in tests)
  clang libclang-rt-14-dev           # the libFuzzer target and its sanitizer runtime
  ansilove                           # the reference renderer in the render benchmark
  python3                            # art/tools/draw_pictures.py, which draws the built-in pictures
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "install-deps: missing Debian packages; run this, then try again:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need. Safe to run
# again: it installs only what is missing, through sudo when not root. xdg-utils and a small
# browser (netsurf-gtk) open the user guide from the help menu on a machine without a desktop.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config sqlite3 libsqlite3-dev zlib1g-dev libzip-dev
  qt6-base-dev libqt6sql6-sqlite
  libxlsxwriter-dev libgtest-dev xvfb xauth poppler-utils fonts-wqy-microhei locales
  qt6-translations-l10n xdg-utils netsurf-gtk clang-format python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
# The tests write numbers under a German locale to prove files do not depend on it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

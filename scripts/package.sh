#!/usr/bin/env bash
# Builds the Debian package: a release build of its own in build-package, packed by
# cpack -G DEB into build-package/larkspan_<version>_<architecture>.deb. With --install it
# then installs the package with apt (which brings its dependencies), through sudo when not
# root, as scripts/setup.sh installs what the build needs:
#   bash scripts/package.sh --install
set -euo pipefail
cd "$(dirname "$0")/.."
install=false
case "${1:-}" in
  "") ;;
  --install) install=true ;;
  *) echo "usage: $0 [--install]" >&2; exit 2 ;;
esac
bash scripts/setup.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARKSPAN_TESTS=OFF
cmake --build build-package
rm -f build-package/larkspan_*.deb
(cd build-package && cpack -G DEB)
deb=$(ls build-package/larkspan_*.deb)
echo "$deb"
if $install; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "./$deb"
fi

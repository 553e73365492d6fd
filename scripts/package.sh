#!/usr/bin/env bash
# Builds the Debian package: a release build of its own in build-package, packed by
# cpack -G DEB into build-package/larkspan_<version>_<architecture>.deb. Install it with
#   sudo apt install ./build-package/larkspan_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARKSPAN_TESTS=OFF
cmake --build build-package
rm -f build-package/larkspan_*.deb
(cd build-package && cpack -G DEB)
ls build-package/larkspan_*.deb

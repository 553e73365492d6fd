#!/usr/bin/env bash
# Sets up, builds and starts Girdova on the bundled example project (any arguments are
# passed on instead).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARKSPAN_TESTS=OFF
cmake --build build
example="$PWD/build/bin/examples/tgirder30.vty"
if [ $# -gt 0 ]; then
  exec build/bin/Girdova "$@"
elif [ -f "$example" ]; then
  exec build/bin/Girdova "$example"
else
  exec build/bin/Girdova
fi

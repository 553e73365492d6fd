#!/usr/bin/env bash
# Sets up, builds and starts Girdova on the user's copy of the bundled T-girder example, made
# once in the documents folder and never overwritten (scripts/example-copy.sh): a rebuilt
# example does not replace what the user entered. Any arguments are passed on instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARKSPAN_TESTS=OFF
cmake --build build
example="$PWD/build/bin/examples/tgirder30.vty"
if [ $# -gt 0 ]; then
  exec build/bin/Girdova "$@"
elif [ -f "$example" ]; then
  copy=$(bash scripts/example-copy.sh "$example")
  exec build/bin/Girdova "$copy"
else
  exec build/bin/Girdova
fi

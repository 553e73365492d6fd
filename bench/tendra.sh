#!/usr/bin/env bash
# Times whole Tendra runs on the T-girder example: the deck the deck writer produces for
# tgirder30 (with its prestress records), the force file DR that Forsel writes for it (made
# once), each run against a fresh copy of the example project; prints the median wall time.
#
#   bench/tendra.sh [build directory] [runs]
#
# The build directory holds bin/Forsel.dll, bin/Tendra.dll and bin/examples/tgirder30.vty
# (default: build-release). Measure a release build: the sanitizer builds are many times
# slower.
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
bench_init "$@"
forsel=$build/bin/Forsel.dll
tendra=$build/bin/Tendra.dll
project=$build/bin/examples/tgirder30.vty
bench_require "Forsel Tendra example_projects" "$forsel" "$tendra" "$project"

bench_workspace "$scratch"
cp "$bench_here/../main/engineio/tests/data/tgirder30.dat" "$scratch/work/input.dat"
# The force file, once.
cp "$project" "$scratch/bench.vty"
bench_run tgirder30 "$forsel" "$scratch"

bench_header project
bench_time tgirder30 "$tendra" "$scratch" "$project"

#!/usr/bin/env bash
# Times whole Armaton runs on the reinforced-concrete example: the deck and input1.dat the
# deck writer produces for slab10, the force file DR that Forsel writes for it (made once),
# each run against a fresh copy of the example project; prints the median wall time.
#
#   bench/armaton.sh [build directory] [runs]
#
# The build directory holds bin/Forsel.dll, bin/Armaton.dll and bin/examples/slab10.vty
# (default: build-release). Measure a release build: the sanitizer builds are many times
# slower.
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
bench_init "$@"
forsel=$build/bin/Forsel.dll
armaton=$build/bin/Armaton.dll
project=$build/bin/examples/slab10.vty
bench_require "Forsel Armaton example_projects" "$forsel" "$armaton" "$project"

bench_workspace "$scratch"
cp "$bench_here/decks/slab10.dat" "$scratch/work/input.dat"
cp "$bench_here/../main/engineio/tests/data/slab10_input1.dat" "$scratch/work/input1.dat"
# The force file, once.
cp "$project" "$scratch/bench.vty"
bench_run slab10 "$forsel" "$scratch"

# The completion message goes to standard output: a box on a desktop would hold the run
# until somebody closed it.
bench_env=(VANTRY_ENGINE_MESSAGES=stdout)
bench_header project
bench_time slab10 "$armaton" "$scratch" "$project"

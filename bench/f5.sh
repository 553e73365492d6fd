#!/usr/bin/env bash
# Times F5, the whole computation as the main window runs it, without a window: the
# computation driver (tools/f5_driver) on a fresh copy of each example project, with the
# engines of the build's program directory. Prints the median of each phase and of the
# whole, from the key press to the compacted project:
#   deck      the checks of what an engine would refuse, the room the run takes asked of the
#             project's disk with the project kept in it for a stop, Girdova.ini and the input
#             deck written and read back as the engines read it
#   drops     the result tables of the previous run dropped, committed with the deck's date
#   Forsel    Forsel started, waited for, its progress lines read
#   second    Tendra (tgirder30) or Armaton (slab10) likewise
#   compact   the project compacted and reopened
#   tail      the time lines, scratch files and cjxs.out after the compaction (not in "whole")
#   tree      the result tree read from the project afterwards (not in "whole")
#
#   bench/f5.sh [build directory] [runs]
#
# The build directory (default build-release) is configured and built as a release build
# when it lacks the programs. Measure a release build: the sanitizer builds are many times
# slower.
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
bench_init "${1:-}" "${2:-11}"
bench_require "f5_driver Forsel Tendra Armaton example_projects" "$build/tools/f5_driver" \
    "$build/bin/Forsel.dll" "$build/bin/Tendra.dll" "$build/bin/Armaton.dll" \
    "$build/bin/examples/tgirder30.vty" "$build/bin/examples/slab10.vty"
driver=$build/tools/f5_driver

# A program directory of its own: the deck, the exchange and progress files are written
# there; the programs are the build's.
mkdir -p "$scratch/config"
bench_program_dir "$scratch/program"
export VANTRY_CONFIG_DIR=$scratch/config
# Armaton's completion message goes to standard output: a box would hold the run.
export VANTRY_ENGINE_MESSAGES=stdout QT_QPA_PLATFORM=offscreen

printf '%-16s %5s %8s %8s %8s %8s %8s %8s %8s %8s\n' project runs deck drops Forsel second \
    compact tail tree whole
# Each example twice: "new" as built (no results yet), "again" computed once before, so
# that F5 first drops the previous run's result tables, as when an engineer computes anew.
for example in tgirder30 slab10; do
    cp "$build/bin/examples/$example.vty" "$scratch/$example-again.vty"
    "$driver" "$scratch/program" "$scratch/$example-again.vty" > /dev/null 2> "$scratch/stderr" || {
        echo "$example: the run failed: $(cat "$scratch/stderr")" >&2
        exit 1
    }
    for start in new again; do
        if [[ $start == new ]]; then source=$build/bin/examples/$example.vty
        else source=$scratch/$example-again.vty; fi
        rows=()
        for ((i = 0; i < runs; i++)); do
            cp "$source" "$scratch/$example.vty"
            # The last line: Armaton's message comes before it on the same output.
            rows+=("$("$driver" "$scratch/program" "$scratch/$example.vty" 2> "$scratch/stderr" |
                tail -n 1)") || {
                echo "$example: the run failed: $(cat "$scratch/stderr")" >&2
                exit 1
            }
        done
        medians=()
        for column in 1 2 3 4 5 6 7 8; do
            medians+=("$(printf '%s\n' "${rows[@]}" | awk -v c=$column '{ print $c }' |
                bench_median)")
        done
        printf '%-16s %5d %8s %8s %8s %8s %8s %8s %8s %8s\n' "$example/$start" "$runs" \
            "${medians[@]}"
    done
done

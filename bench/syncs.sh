#!/usr/bin/env bash
# Counts the syncs of the project file (fsync and fdatasync calls, by strace) of one F5 on
# each example: each engine's run on its own (Forsel, then Tendra or Armaton, on a fresh copy
# of the project) and the main program's part (the computation driver, tools/f5_driver,
# without the engines it starts: the deck with its date and the drops, the compaction, the
# read-back of cjxs.out), on a new copy and on the computed project. A commit of SQLite in rollback-journal mode syncs the journal
# twice, its directory once and the project once.
#
#   bench/syncs.sh [build directory]
#
# The build directory holds bin/Forsel.dll, bin/Tendra.dll, bin/Armaton.dll, bin/examples
# and tools/f5_driver (default: build-release). Needs strace.
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
bench_init "${1:-}" 1
command -v strace > /dev/null || { echo "strace is missing (apt-get install strace)" >&2; exit 1; }
bench_require "Forsel Tendra Armaton example_projects f5_driver" \
    "$build/bin/Forsel.dll" "$build/bin/Tendra.dll" "$build/bin/Armaton.dll" \
    "$build/tools/f5_driver" "$build/bin/examples/tgirder30.vty" "$build/bin/examples/slab10.vty"
data=$bench_here/../main/engineio/tests/data

# The syncs strace counted in its summary file.
syncs() {
    awk '$NF == "fsync" || $NF == "fdatasync" { n += $4 } END { print n + 0 }' "$1"
}

# engine_syncs DIR ENGINE: one run of ENGINE in the workspace DIR under strace.
engine_syncs() {
    local dir=$1 engine=$2 status=0
    (cd "$dir/work" && VANTRY_CONFIG_DIR="$dir/config" VANTRY_ENGINE_MESSAGES=stdout \
        strace -f -c -o "$dir/strace" -e trace=fsync,fdatasync "$engine" > /dev/null \
        2> "$dir/stderr") || status=$?
    if ((status != 232)); then  # 1000 in the low 8 bits
        echo "$(basename "$engine" .dll) ended with status $status: $(cat "$dir/stderr")" >&2
        exit 1
    fi
    syncs "$dir/strace"
}

printf '%-12s %8s %8s %12s %12s\n' example Forsel second "driver/new" "driver/again"
for example in tgirder30 slab10; do
    dir=$scratch/$example
    bench_workspace "$dir"
    cp "$data/$example.dat" "$dir/work/input.dat"
    second=Tendra
    if [[ $example == slab10 ]]; then
        second=Armaton
        cp "$data/slab10_input1.dat" "$dir/work/input1.dat"
    fi
    cp "$build/bin/examples/$example.vty" "$dir/bench.vty"
    forsel=$(engine_syncs "$dir" "$build/bin/Forsel.dll")
    other=$(engine_syncs "$dir" "$build/bin/$second.dll")

    # The driver alone (strace without -f): its own syncs, not its engines'; on the new
    # copy and again on the computed project, whose result tables it then drops.
    mkdir -p "$dir/f5config"
    bench_program_dir "$dir/program"
    cp "$build/bin/examples/$example.vty" "$dir/f5.vty"
    driver=()
    for start in new again; do
        VANTRY_CONFIG_DIR=$dir/f5config VANTRY_ENGINE_MESSAGES=stdout QT_QPA_PLATFORM=offscreen \
            strace -c -o "$dir/driver.strace" -e trace=fsync,fdatasync \
            "$build/tools/f5_driver" "$dir/program" "$dir/f5.vty" > /dev/null 2> "$dir/stderr" || {
            echo "$example/$start: the run failed: $(cat "$dir/stderr")" >&2
            exit 1
        }
        driver+=("$(syncs "$dir/driver.strace")")
    done
    printf '%-12s %8s %8s %12s %12s\n' "$example" "$forsel" "$other" "${driver[@]}"
done

#!/usr/bin/env bash
# What the engine benches share. Each bench sources this file and states only its engine,
# its project and its decks:
#
#   bench_init "$@"                    the build directory ($1, default build-release) and
#                                      the number of runs ($2, default 11); a scratch folder
#                                      that goes when the bench ends
#   bench_require TARGETS FILE...      each file exists; when one is missing, the targets
#                                      (names separated by blanks) are built first, in a
#                                      release build configured there when the directory has
#                                      none yet
#   bench_workspace DIR                DIR/work and DIR/config with the settings that point an
#                                      engine at DIR/work/input.dat and the project
#                                      DIR/bench.vty
#   bench_program_dir DIR              DIR made a program directory for tools/f5_driver: links
#                                      to the build's engines and nothing else
#   bench_run NAME ENGINE DIR          one run in DIR; the bench stops unless it ends with 1000
#   bench_time NAME ENGINE DIR PROJECT [DECK]
#                                      `runs` runs, each against a fresh copy of PROJECT (and
#                                      of DECK as input.dat); prints a row of the table
#   bench_header TITLE                 the table's heading, TITLE over the first column
#
# bench_env (an array) holds further environment for the engine runs.
set -euo pipefail

bench_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bench_env=()

bench_init() {
    # shellcheck disable=SC2034  # build and runs are the bench's own settings
    build=${1:-$bench_here/../build-release}
    mkdir -p "$build"
    build=$(cd "$build" && pwd)
    runs=${2:-11}
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
}

bench_require() {
    local targets=$1 f missing=()
    shift
    for f in "$@"; do
        [[ -f $f ]] || missing+=("$f")
    done
    ((${#missing[@]} == 0)) && return
    echo "building $targets in $build (${missing[0]} is missing)" >&2
    [[ -f $build/CMakeCache.txt ]] ||
        cmake -S "$bench_here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
    # shellcheck disable=SC2086  # the targets are words
    cmake --build "$build" --target $targets >&2
    for f in "$@"; do
        [[ -f $f ]] || { echo "missing $f after building $targets in $build" >&2; exit 1; }
    done
}

bench_workspace() {
    local dir=$1
    mkdir -p "$dir/work" "$dir/config"
    printf '[Current Directory]\nCurrentDir=%s\n[Current Data File]\nInputDataFile=input.dat\n[Current Database File]\nCurrentDatabaseFile=%s\n' \
        "$dir/work" "$dir/bench.vty" > "$dir/config/Girdova.ini"
    printf '[Software\\Vantry\\Current Database File]\n1=%s\n' "$dir/bench.vty" > "$dir/config/registry.ini"
}

bench_program_dir() {
    local dir=$1 engine
    # The driver writes its deck, the engines their exchange, progress and report files into
    # the program directory (their working directory): only the programs it starts are the
    # build's. A link to any other file of the build's bin/ (a DR or input.dat a test or a
    # run by hand left there) would have those writes land in the build tree. The engines
    # read nothing else from there: the settings are in VANTRY_CONFIG_DIR, and Armaton finds
    # its message helper beside its real file (and is told to print instead).
    mkdir -p "$dir"
    for engine in Forsel.dll Tendra.dll Armaton.dll; do
        ln -s "$build/bin/$engine" "$dir/$engine"
    done
}

bench_run() {
    local name=$1 engine=$2 dir=$3 status=0
    # The subshell becomes the engine (exec, no env program): a timed run counts the engine's
    # process alone, as the main program starts it.
    (cd "$dir/work" && { ((${#bench_env[@]} == 0)) || export "${bench_env[@]}"; } &&
        VANTRY_CONFIG_DIR="$dir/config" exec "$engine" > /dev/null 2> "$dir/stderr") || status=$?
    if ((status != 232)); then  # 1000 in the low 8 bits
        echo "$name: $(basename "$engine" .dll) ended with status $status: $(cat "$dir/stderr")" >&2
        exit 1
    fi
}

bench_median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

bench_header() {
    printf '%-22s %8s %10s %10s %10s\n' "$1" runs "median s" "min s" "max s"
}

bench_time() {
    local name=$1 engine=$2 dir=$3 project=$4 deck=${5:-} i start end sorted
    local times=()
    for ((i = 0; i < runs; i++)); do
        # The main program drops the result tables before a run; a fresh project does that.
        cp "$project" "$dir/bench.vty"
        [[ -z $deck ]] || cp "$deck" "$dir/work/input.dat"
        start=$(date +%s%N)
        bench_run "$name" "$engine" "$dir"
        end=$(date +%s%N)
        times+=("$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')")
    done
    sorted=$(printf '%s\n' "${times[@]}" | sort -n)
    printf '%-22s %8d %10s %10s %10s\n' "$name" "$runs" \
        "$(printf '%s\n' "${times[@]}" | bench_median)" \
        "$(head -1 <<< "$sorted")" "$(tail -1 <<< "$sorted")"
}

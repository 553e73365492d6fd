#!/usr/bin/env bash
# Sets the engines against their I/O floor, in paired runs: Forsel then Tendra on the
# T-girder example and Forsel then Armaton on the slab example, each on a fresh copy of the
# project, against the floor of the same work: a fresh copy of the project and the same result
# rows (the tables the engines wrote, dumped once) written by the sqlite3 shell in one
# transaction. Prints the medians of wall and CPU time (user + system of the processes) of
# both and the median of the per-pair ratios.
#
#   bench/floor.sh [build directory] [runs] [DECK PROJECT [INPUT1]]
#
# With a deck and a project (and input1.dat for a reinforced-concrete deck) it measures that
# deck instead of the two examples; with FLOOR_SECOND=none in the environment Forsel alone
# (for a deck that only Forsel takes). The build directory holds bin/Forsel.dll, bin/Tendra.dll,
# bin/Armaton.dll and bin/examples (default: build-release). Needs the sqlite3 shell.
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
bench_init "${1:-}" "${2:-11}"
command -v sqlite3 > /dev/null || { echo "the sqlite3 shell is missing (apt-get install sqlite3)" >&2; exit 1; }
bench_require "Forsel Tendra Armaton example_projects" \
    "$build/bin/Forsel.dll" "$build/bin/Tendra.dll" "$build/bin/Armaton.dll"
bench_env=(VANTRY_ENGINE_MESSAGES=stdout)
data=$bench_here/../main/engineio/tests/data

# The wall seconds of a command and the user + system seconds of everything it starts, to
# the millisecond (bash's own timer; /usr/bin/time gives hundredths).
timed() {
    local TIMEFORMAT='%3R %3U %3S' times
    times=$({ time "$@" > /dev/null 2>&1; } 2>&1)
    awk '{ printf "%.4f %.4f\n", $1, $2 + $3 }' <<< "$times"
}

# engines NAME DIR PROJECT SECOND: Forsel and then SECOND on a fresh copy of PROJECT.
engines_run() {
    local dir=$1 project=$2 second=$3
    cp "$project" "$dir/bench.vty"
    bench_run "engines" "$build/bin/Forsel.dll" "$dir"
    [[ $second == none ]] || bench_run "engines" "$build/bin/$second.dll" "$dir"
}

# floor DIR PROJECT SQL: a fresh copy and the rows in one transaction.
floor_run() {
    local dir=$1 project=$2 sql=$3
    cp "$project" "$dir/bench.vty"
    sqlite3 "$dir/bench.vty" < "$sql"
}

measure() {
    local name=$1 deck=$2 project=$3 input1=$4 second=$5 dir=$scratch/$1 i
    bench_workspace "$dir"
    cp "$deck" "$dir/work/input.dat"
    [[ -z $input1 ]] || cp "$input1" "$dir/work/input1.dat"
    # The result rows of one run, as the floor writes them.
    engines_run "$dir" "$project" "$second"
    {
        echo "BEGIN;"
        sqlite3 "$dir/bench.vty" "SELECT name FROM sqlite_master WHERE type = 'table'" |
            grep -Fxf <(printf '%s\n' 横向分配影响线 横向分配系数 内力表 材料数量表 \
                承载能力极限状态抗弯验算表 承载能力极限状态斜截面抗剪表 持久状况应力验算表 \
                短暂状况应力验算表 钢束导线点坐标表 钢束应力表 钢束重心表 箍筋间距表 节线特性表 \
                抗剪设计 抗裂设计 正常使用极限状态斜截面抗裂验算表 正常使用极限状态正截面抗裂验算表 \
                正截面抗弯设计 主梁挠度表 截面特性表) |
            while read -r table; do
                sqlite3 "$dir/bench.vty" ".dump '$table'" | grep -v '^\(PRAGMA\|BEGIN\|COMMIT\)'
            done
        echo "COMMIT;"
    } > "$dir/floor.sql"
    local rows
    rows=$(grep -c '^INSERT' "$dir/floor.sql")
    local engine_wall=() engine_cpu=() floor_wall=() floor_cpu=() wall_ratio=() cpu_ratio=()
    for ((i = 0; i < runs; i++)); do
        read -r ew ec < <(timed bash -c "$(declare -f bench_run engines_run); $(declare -p build bench_env); engines_run '$dir' '$project' '$second'")
        read -r fw fc < <(timed bash -c "$(declare -f floor_run); floor_run '$dir' '$project' '$dir/floor.sql'")
        engine_wall+=("$ew") engine_cpu+=("$ec") floor_wall+=("$fw") floor_cpu+=("$fc")
        wall_ratio+=("$(awk -v a="$ew" -v b="$fw" 'BEGIN { printf "%.2f", a / b }')")
        cpu_ratio+=("$(awk -v a="$ec" -v b="$fc" 'BEGIN { printf "%.2f", a / b }')")
    done
    med() { printf '%s\n' "$@" | bench_median; }
    printf '%-24s %5d %5d %9s %9s %9s %9s %7s %7s\n' "$name" "$runs" "$rows" \
        "$(med "${engine_wall[@]}")" "$(med "${floor_wall[@]}")" \
        "$(med "${engine_cpu[@]}")" "$(med "${floor_cpu[@]}")" \
        "$(med "${wall_ratio[@]}")" "$(med "${cpu_ratio[@]}")"
}

printf '%-24s %5s %5s %9s %9s %9s %9s %7s %7s\n' deck runs rows "wall s" "floor s" "cpu s" \
    "floor s" "wall ×" "cpu ×"
if (($# >= 4)); then
    second=${FLOOR_SECOND:-Tendra}
    [[ -z ${5:-} ]] || second=Armaton
    measure "$(basename "$3" .dat)" "$3" "$4" "${5:-}" "$second"
else
    measure tgirder30 "$data/tgirder30.dat" "$build/bin/examples/tgirder30.vty" "" Tendra
    measure slab10 "$data/slab10.dat" "$build/bin/examples/slab10.vty" \
        "$data/slab10_input1.dat" Armaton
fi

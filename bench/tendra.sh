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
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-release}" && pwd)
runs=${2:-11}
forsel=$build/bin/Forsel.dll
tendra=$build/bin/Tendra.dll
project=$build/bin/examples/tgirder30.vty
for f in "$forsel" "$tendra" "$project"; do
    [[ -f $f ]] || { echo "missing $f (build Forsel, Tendra and example_projects)" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
work=$scratch/work
config=$scratch/config
mkdir -p "$work" "$config"
cp "$here/../main/engineio/tests/data/tgirder30.dat" "$work/input.dat"
printf '[Current Directory]\nCurrentDir=%s\n[Current Data File]\nInputDataFile=input.dat\n[Current Database File]\nCurrentDatabaseFile=%s\n' \
    "$work" "$scratch/bench.vty" > "$config/Girdova.ini"
printf '[Software\\Vantry\\Current Database File]\n1=%s\n' "$scratch/bench.vty" > "$config/registry.ini"

# The force file, once.
cp "$project" "$scratch/bench.vty"
status=0
(cd "$work" && VANTRY_CONFIG_DIR=$config "$forsel" > /dev/null 2> "$scratch/stderr") || status=$?
if ((status != 232)); then
    echo "Forsel ended with status $status: $(cat "$scratch/stderr")" >&2
    exit 1
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

times=()
for ((i = 0; i < runs; i++)); do
    # The main program drops the result tables before a run; a fresh project does that.
    cp "$project" "$scratch/bench.vty"
    start=$(date +%s%N)
    status=0
    (cd "$work" && VANTRY_CONFIG_DIR=$config "$tendra" > /dev/null 2> "$scratch/stderr") || status=$?
    end=$(date +%s%N)
    if ((status != 232)); then  # 1000 in the low 8 bits
        echo "Tendra ended with status $status: $(cat "$scratch/stderr")" >&2
        exit 1
    fi
    times+=("$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
printf '%-22s %8s %10s %10s %10s\n' project runs "median s" "min s" "max s"
printf '%-22s %8d %10s %10s %10s\n' tgirder30 "$runs" \
    "$(printf '%s\n' "${times[@]}" | median)" "$(head -1 <<< "$sorted")" "$(tail -1 <<< "$sorted")"

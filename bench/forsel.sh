#!/usr/bin/env bash
# Times whole Forsel runs: each deck of bench/decks (the decks the deck writer produces for
# the example projects) and a twenty-girder T deck derived from the five-girder one, each
# run repeatedly against a fresh copy of the template project; prints the median wall time.
#
#   bench/forsel.sh [build directory] [runs]
#
# The build directory holds bin/Forsel.dll and bin/Girdova.mob (default: build-release).
# Measure a release build: the sanitizer builds are many times slower.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-release}" && pwd)
runs=${2:-11}
forsel=$build/bin/Forsel.dll
template=$build/bin/Girdova.mob
for f in "$forsel" "$template"; do
    [[ -f $f ]] || { echo "missing $f (build the Forsel and template_database targets)" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Twenty T girders at 2.2 m: the five-girder deck with 20 girders, 8 lanes, a 41.75 m
# carriageway and unequal sidewalks (0.75 and 1.0 m), so that every girder is computed.
mkdir -p "$scratch/decks"
cp "$here"/decks/*.dat "$scratch/decks/"
awk -F, -v OFS=, '
    NR == 6 { $4 = 0; $6 = 8; $7 = 20 }
    NR == 7 { $2 = 41.75; $4 = 1; $9 = 43.75 }
    { print }' "$here/decks/tgirder30.dat" > "$scratch/decks/tgirder20girders.dat"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-22s %8s %10s %10s %10s\n' deck runs "median s" "min s" "max s"
for deck in "$scratch"/decks/*.dat; do
    name=$(basename "$deck" .dat)
    work=$scratch/$name/work
    config=$scratch/$name/config
    mkdir -p "$work" "$config"
    printf '[Current Directory]\nCurrentDir=%s\n[Current Data File]\nInputDataFile=input.dat\n[Current Database File]\nCurrentDatabaseFile=%s\n' \
        "$work" "$scratch/$name/bench.vty" > "$config/Girdova.ini"
    times=()
    for ((i = 0; i < runs; i++)); do
        # The main program drops the result tables before a run; a fresh project does that.
        cp "$template" "$scratch/$name/bench.vty"
        cp "$deck" "$work/input.dat"
        start=$(date +%s%N)
        status=0
        (cd "$work" && VANTRY_CONFIG_DIR=$config "$forsel" > /dev/null 2> "$scratch/$name/stderr") || status=$?
        end=$(date +%s%N)
        if ((status != 232)); then  # 1000 in the low 8 bits
            echo "$name: Forsel ended with status $status: $(cat "$scratch/$name/stderr")" >&2
            exit 1
        fi
        times+=("$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')")
    done
    sorted=$(printf '%s\n' "${times[@]}" | sort -n)
    printf '%-22s %8d %10s %10s %10s\n' "$name" "$runs" \
        "$(printf '%s\n' "${times[@]}" | median)" \
        "$(head -1 <<< "$sorted")" "$(tail -1 <<< "$sorted")"
done

#!/usr/bin/env bash
# Times whole Forsel runs: each deck of bench/decks (the decks the deck writer produces for
# the example projects) and a twenty-girder T deck derived from the five-girder one, each
# run repeatedly against a fresh copy of the template project; prints the median wall time.
#
#   bench/forsel.sh [build directory] [runs]
#
# The build directory holds bin/Forsel.dll and bin/Girdova.mob (default: build-release).
# Measure a release build: the sanitizer builds are many times slower.
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
bench_init "$@"
forsel=$build/bin/Forsel.dll
template=$build/bin/Girdova.mob
bench_require "Forsel template_database" "$forsel" "$template"

# Twenty T girders at 2.2 m: the five-girder deck with 20 girders, 8 lanes, a 41.75 m
# carriageway and unequal sidewalks (0.75 and 1.0 m), so that every girder is computed.
mkdir -p "$scratch/decks"
cp "$bench_here"/decks/*.dat "$scratch/decks/"
awk -F, -v OFS=, '
    NR == 6 { $4 = 0; $6 = 8; $7 = 20 }
    NR == 7 { $2 = 41.75; $4 = 1; $9 = 43.75 }
    { print }' "$bench_here/decks/tgirder30.dat" > "$scratch/decks/tgirder20girders.dat"

bench_header deck
for deck in "$scratch"/decks/*.dat; do
    name=$(basename "$deck" .dat)
    bench_workspace "$scratch/$name"
    bench_time "$name" "$forsel" "$scratch/$name" "$template" "$deck"
done

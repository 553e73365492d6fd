#!/usr/bin/env bash
# The engines at the declared limits: decks of the T-girder example scaled to G girders,
# S stations and N node lines per station, each measured against its floor by floor.sh
# (paired runs, medians of wall and CPU time and of the per-pair ratios). Forsel takes every
# size up to 20 girders, 50 stations and 100 node lines; Tendra only decks of at most 17
# stations, since its check sections (five, and one per inner station) are at most 20.
#
#   bench/scale.sh [build directory] [runs]
#
# Forsel alone on 5×10×20, 10×25×50 and 20×50×100 shows how its cost grows with
# girders × stations; Forsel and Tendra on 10×15×100 and 20×15×100 the same for Tendra.
# The scaled decks keep the example's outline (its six corners and evenly spaced node lines
# between them), loads and tendons; only records 1 to 10 and the girder kinds change.
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
bench_init "${1:-}" "${2:-11}"
data=$bench_here/../main/engineio/tests/data

# scaled_deck G S N: the T-girder deck with G girders, S stations and N node lines.
scaled_deck() {
    LC_ALL=C awk -v G="$1" -v S="$2" -v N="$3" '
    function outline_width(h,   i) {
        for (i = 2; i <= np; i++)
            if (h <= ph[i])
                return pw[i - 1] + (pw[i] - pw[i - 1]) * (h - ph[i - 1]) / (ph[i] - ph[i - 1])
        return pw[np]
    }
    function block(   k, j, line) {
        line = ""
        for (k = 0; k < S; k++) line = line sprintf("%.3f,", half * k / (S - 1))
        print line "\r"
        for (k = 0; k < S; k++) print N "," N ",\r"
        print "\r"
        for (k = 0; k < S; k++) print "2.2,0.5,\r"
        print "\r"
        line = ""
        for (j = 1; j <= N; j++) line = line sprintf("%.4f,", hs[j])
        for (k = 0; k < S; k++) print line "\r"
        print "\r"
        line = ""
        for (j = 1; j <= N; j++) line = line sprintf("%.4f,", outline_width(hs[j]))
        for (k = 0; k < S; k++) print line "\r"
        print "\r"
    }
    BEGIN {
        np = split("0,0.22,0.37,1.75,1.84,2", ph, ",")
        split("0.5,0.5,0.2,0.2,1.6,1.6", pw, ",")
        for (j = 1; j <= np; j++) hs[j] = ph[j]
        for (j = np + 1; j <= N; j++) hs[j] = 2.0 * (j - np) / (N - np + 1)
        for (i = 1; i <= N; i++)
            for (j = i + 1; j <= N; j++)
                if (hs[j] < hs[i]) { t = hs[i]; hs[i] = hs[j]; hs[j] = t }
        half = 14.6
    }
    NR <= 5 { print; next }
    NR == 6 {
        lanes = int((2.2 * G - 2.0) / 3.75)
        if (lanes > 8) lanes = 8
        if (lanes < 1) lanes = 1
        printf "1,6,20,1,0,%d,%d,2,1,%d,%d,%d,0,3,0,0,100\r\n", lanes, G, S, S, S - 1
        next
    }
    NR == 7 {
        n = split($0, a, ",")
        a[2] = sprintf("%.2f", 2.2 * G - 2.0)
        line = a[1]
        for (i = 2; i <= n; i++) line = line "," a[i]
        print line
        next
    }
    NR == 8 { print; block(); block(); next }
    NR >= 9 && NR <= 42 { next }
    NR == 50 {
        line = "1,"
        for (g = 2; g <= int((G + 1) / 2); g++) line = line "2,"
        print line "\r"
        next
    }
    { print }' "$data/tgirder30.dat"
}

project=$build/bin/examples/tgirder30.vty
bench_require "Forsel Tendra Armaton example_projects" "$project"
for size in "5 10 20 none" "10 25 50 none" "20 50 100 none" "10 15 100 Tendra" \
    "20 15 100 Tendra"; do
    read -r g s n second <<< "$size"
    deck=$scratch/${g}x${s}x${n}-$([[ $second == none ]] && echo Forsel || echo Forsel+Tendra).dat
    scaled_deck "$g" "$s" "$n" > "$deck"
    FLOOR_SECOND=$second bash "$bench_here/floor.sh" "$build" "$runs" "$deck" "$project" | tail -n 1
done

#!/usr/bin/env bash
# Times the section designer's drawing-file import (outline to node lines) on generated
# outlines: circles tessellated as drawing programs export them, and zig-zags whose every
# level crosses many edges. Prints the median, least and greatest CPU seconds of one import.
#
#   bench/dxf.sh [build directory] [runs]
#
# The build directory holds tools/dxf_import_time (default: build-release). Measure a
# release build: the sanitizer builds are many times slower.
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
bench_init "$@"
timer=$build/tools/dxf_import_time
bench_require dxf_import_time "$timer"

# One closed LWPOLYLINE on the layer 截面 with the vertices awk prints as "x y" lines.
outline() {
    local name=$1
    shift
    awk "$@" | awk '
        BEGIN { printf "0\nSECTION\n2\nENTITIES\n" }
        { x[NR] = $1; y[NR] = $2 }
        END {
            printf "0\nLWPOLYLINE\n8\n截面\n90\n%d\n70\n1\n", NR
            for (i = 1; i <= NR; i++) printf "10\n%.9f\n20\n%.9f\n", x[i], y[i]
            printf "0\nENDSEC\n0\nEOF\n"
        }' > "$scratch/$name.dxf"
}
circle() { outline "circle$1" -v n="$1" 'BEGIN { for (i = 0; i < n; i++) print 1.5 * cos(6.283185307179586 * i / n), 1.5 * sin(6.283185307179586 * i / n) }'; }
# The highest tooth (the last, n even) ends in a flat top: a pointed top is a node line of no
# width, which the import refuses.
zigzag() { outline "zigzag$1" -v n="$1" 'BEGIN { for (i = 0; i < n; i++) print 0.01 * i, (i % 2 ? 1 + 0.0001 * i : 0); print 0.01 * n - 0.005, 1 + 0.0001 * (n - 1); print 0.01 * n, -0.5; print 0, -0.5 }'; }

files=()
for n in 2000 8000 32000; do circle "$n" && files+=("$scratch/circle$n.dxf"); done
for n in 200 500 1000; do zigzag "$n" && files+=("$scratch/zigzag$n.dxf"); done
"$timer" "$runs" "${files[@]}"

#!/usr/bin/env bash
# Checks every folder of sources against the order of the libraries (STYLE.md): a source
# outside tests may include only from its own folder and from the folders its library links,
# and only the folders whose library links Qt include Qt headers. Tests (`*/tests/*`) and the
# test support (main/testsupport) link what they test and are not checked; no production
# source includes the test support (only examples/ does, to build the example projects).
#
# The table follows the CMake targets' links; a folder added to the tree is added here too (a
# source in a folder the table does not know is refused). Of the engines' folders the main
# program uses these headers alone: the code's material tables (the concrete and bar
# strengths the deck, the diagrams and the dialogs take are those the reinforced-concrete
# engine designs with, and a girder is refused the grades that engine does not design with),
# the deck's value rules, its node layout, the girders' sections at mid-span and the special
# vehicle as Forsel takes them (the dialogs' logic: the same ranges where a value is entered as
# where an engine reads it, the same carriageway and girder without torsional stiffness
# refused, the same special vehicle named), the layout of input1.dat (the deck writer writes its lines in the
# order Armaton reads them), the result tables' catalogue
# (the driver drops and the result views show the tables by the names and columns the engines
# create them with), the rule of the girders to compute (the deck writer) and the deck read
# back as the engines read it (the driver refuses what an engine would refuse of the written
# deck before anything is dropped, naming the reader's DeckError).
# Of main/dialogs, main/engineio includes the data check alone (main/dialogs/CheckDB.h): the
# driver refuses what an engine would before anything is written, in the data check's words.
# main/dialogs includes nothing of main/engineio.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder  Qt or - (links Qt or not)  what its sources may include besides their own folder:
# folders, or single headers
order='
platform           -   .
platform/ui        Qt  platform
engines/common/odbcsqlite -   .
engines/common     -   engines/common/odbcsqlite platform
engines/forsel     -   engines/common platform
engines/tendra     -   engines/common platform
ado                -   platform
rcengine           -   engines/common ado platform
rcengine/helper    Qt  platform/ui platform
templates          -   platform
templates/ornav    -   templates platform
templates/profilo  Qt  templates platform/ui platform
section            -   templates ado platform
section/tools      -   section templates ado platform
section/app        Qt  section templates/profilo templates ado platform/ui platform
main/tables        -   .
main/testsupport   Qt  (tests only)
main/project       Qt  main/tables platform engines/common/MaterialTables.h engines/common/RcConcreteGrades.h engines/common/GirderCount.h
main/engineio      Qt  main/project main/tables platform main/dialogs/CheckDB.h engines/common/MaterialTables.h engines/common/ResultCatalogue.h engines/common/GirderCount.h engines/common/DeckCheck.h engines/common/DeckReader.h engines/common/RebarLayout.h
main/dialogs       Qt  main/project main/tables platform engines/common/MaterialTables.h engines/common/DeckRecords.h engines/common/DeckLayout.h engines/common/SectionGeometry.h engines/common/SpecialVehicleRules.h
main/forms         Qt  main/dialogs main/project main/tables platform/ui platform
main/views         Qt  main/project main/tables platform engines/common/ResultCatalogue.h
main/mainform      Qt  main/views main/forms main/dialogs main/engineio main/project main/tables platform/ui platform
examples           -   main/testsupport main/tables platform
bench/f5           Qt  main/engineio main/project main/tables platform
'

{ git ls-files -z '*.cpp' '*.h' | xargs -0 grep -H '^#include ' || true; } |
  awk -v order="$order" '
    BEGIN {
      n = split(order, rows, "\n")
      for (i = 1; i <= n; ++i) {
        if (split(rows[i], w, " ") < 3)
          continue
        known[w[1]] = 1
        qt[w[1]] = w[2] == "Qt"
        list[w[1]] = ""
        for (k = 3; k in w; ++k) {
          if (w[k] != ".") {
            may[w[1], w[k]] = 1
            list[w[1]] = list[w[1]] " " w[k]
          }
        }
      }
      split("platform main engines ado rcengine templates section examples bench packaging",
            t, " ")
      for (k in t)
        top[t[k]] = 1
      status = 0
    }
    # The known folder that holds a path: the longest of the table that starts it.
    function folder(path,    best, f) {
      best = ""
      for (f in known)
        if (index(path, f "/") == 1 && length(f) > length(best))
          best = f
      return best
    }
    {
      colon = index($0, ":")
      file = substr($0, 1, colon - 1)
      line = substr($0, colon + 1)
      if (file ~ /\/tests\// || file ~ /^main\/testsupport\//)
        next
      if (!(file in own)) {
        own[file] = folder(file)
        if (own[file] == "") {
          print file ": its folder is not in the order of scripts/check-layers.sh" > "/dev/stderr"
          status = 1
        }
      }
      o = own[file]
      if (o == "")
        next
      if (line ~ /^#include </) {
        if (line ~ /^#include <Q/ && !qt[o] && !((file, "Qt") in said)) {
          said[file, "Qt"] = 1
          print file " includes Qt: " o " links no Qt" > "/dev/stderr"
          status = 1
        }
        next
      }
      used = line
      sub(/^#include "/, "", used)
      sub(/".*/, "", used)
      if (used !~ /\// || !(substr(used, 1, index(used, "/") - 1) in top))
        next  # beside the source, or not a folder of the tree
      target = folder(used)
      if (target == o || may[o, target] || may[o, used])
        next
      print file " includes " used ": " o " may include only from its own folder" \
        (list[o] == "" ? "" : " and from" list[o]) > "/dev/stderr"
      status = 1
    }
    END { exit status }
  '

#!/usr/bin/env bash
# Checks the folders of the main program against their order (STYLE.md): a source outside
# tests may include only from its own folder and from the folders below it. Test support
# (main/testsupport) is for tests only: no production source includes it. Of the engines'
# folders, only the deck's value rules (by the dialogs' logic), the result tables' catalogue
# (by the computation driver and the result views) and the rule of the girders to compute (by
# the deck writer) are used.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A rank=([tables]=1 [project]=2 [engineio]=3 [dialogs]=3 [forms]=4 [views]=4 [mainform]=5)
status=0
while IFS= read -r file; do
  case "$file" in */tests/*|main/testsupport/*) continue ;; esac
  own=$(echo "$file" | cut -d/ -f2)
  while IFS= read -r used; do
    [ "$used" = "$own" ] && continue
    if [ -z "${rank[$used]:-}" ] || [ "${rank[$used]}" -ge "${rank[$own]}" ]; then
      echo "$file includes from main/$used, not below main/$own" >&2
      status=1
    fi
  done < <(grep -o '#include "main/[a-z]*/' "$file" | sed 's|#include "main/||;s|/$||' | sort -u)
  # Of the engines, the dialogs' logic uses the deck's value rules alone (engine_deck_rules):
  # the same ranges where a value is entered as where an engine reads it. The driver and the
  # result views use the result tables' catalogue (engine_result_catalogue): the tables are
  # dropped and shown by the names and columns the engines create them with. The deck writer
  # counts the girders to compute by the engines' rule (GirderCount.h, header only).
  while IFS= read -r used; do
    case "$own:$used" in
      dialogs:engines/common/DeckRecords.h) ;;
      engineio:engines/common/ResultCatalogue.h | views:engines/common/ResultCatalogue.h) ;;
      engineio:engines/common/GirderCount.h) ;;
      *)
        echo "$file includes $used: main/ takes of the engines only engines/common/DeckRecords.h" \
          "(main/dialogs), engines/common/ResultCatalogue.h (main/engineio, main/views) and" \
          "engines/common/GirderCount.h (main/engineio)" >&2
        status=1
        ;;
    esac
  done < <(grep -o '#include "engines/[^"]*"' "$file" | sed 's|#include "||;s|"$||' | sort -u)
done < <(git ls-files 'main/*.cpp' 'main/*.h')
exit $status

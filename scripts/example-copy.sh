#!/usr/bin/env bash
# The user's own copy of an example project: made once in the documents folder (the
# XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents, as the main program proposes a copy's
# folder; the home folder where that is no writable folder), under the example's file name,
# and never made again or overwritten. The build makes its examples anew whenever their SQL or
# the template changes; the copy keeps what the user entered and computed. Prints its path.
#
#   example-copy.sh EXAMPLE.vty
set -euo pipefail
example=$1
[[ -f $example ]] || {
    echo "no example project $example" >&2
    exit 1
}

documents=
dirs=${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs
if [[ -f $dirs ]]; then
    # XDG_DOCUMENTS_DIR="$HOME/文档"
    documents=$(sed -n 's/^[[:space:]]*XDG_DOCUMENTS_DIR="\(.*\)"[[:space:]]*$/\1/p' "$dirs" |
        tail -n 1)
    documents=${documents//\$HOME/$HOME}
fi
documents=${documents:-$HOME/Documents}
if [[ ! -d $documents || ! -w $documents || ! -x $documents ]]; then
    documents=$HOME
fi

copy=$documents/$(basename "$example")
if [[ ! -e $copy && ! -L $copy ]]; then
    # Written beside its place under another name and moved there in one step: an interrupted
    # copy never stands as the user's project. -n keeps a copy made meanwhile.
    part=$(mktemp "$copy.XXXXXX")
    trap 'rm -f "$part"' EXIT
    cp "$example" "$part"
    mv -n "$part" "$copy" || [[ -e $copy ]]
fi
echo "$copy"

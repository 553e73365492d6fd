#!/usr/bin/env bash
# The newcomer's copy of an example (scripts/example-copy.sh): made once where the documents
# folder is, else in the home folder, and kept as the user left it when the example is made
# anew.
#
#   example-copy-test.sh EXAMPLE-COPY-SCRIPT
set -euo pipefail
script=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
example=$scratch/build/tgirder30.vty
mkdir -p "$scratch/build"
printf 'pristine' > "$example"
chmod a-w "$example"  # as an installed example is

copyFor() { # home [XDG_CONFIG_HOME]
    env -u XDG_CONFIG_HOME HOME="$1" ${2:+XDG_CONFIG_HOME=$2} bash "$script" "$example"
}

# No documents folder: the home folder; the copy is the user's to write.
home=$scratch/anna
mkdir -p "$home"
copy=$(copyFor "$home")
[[ $copy == "$home/tgirder30.vty" ]] || fail "the copy without a documents folder is $copy"
[[ $(cat "$copy") == pristine && -w $copy ]] || fail "the copy is not a writable copy"

# The user's edits survive the example made anew, and the same copy is named again.
printf 'edited' > "$copy"
chmod u+w "$example" && printf 'rebuilt' > "$example" && chmod a-w "$example"
[[ $(copyFor "$home") == "$copy" && $(cat "$copy") == edited ]] ||
    fail "a second start replaced the user's copy: $(cat "$copy")"

# ~/Documents where it exists; the documents folder that user-dirs.dirs names before it.
home=$scratch/bert
mkdir -p "$home/Documents"
[[ $(copyFor "$home") == "$home/Documents/tgirder30.vty" ]] || fail "not in ~/Documents"
home=$scratch/cora
mkdir -p "$home/Documents" "$home/文档" "$home/conf"
printf '# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR="$HOME/文档"\n' \
    > "$home/conf/user-dirs.dirs"
[[ $(copyFor "$home" "$home/conf") == "$home/文档/tgirder30.vty" ]] ||
    fail "not in the documents folder of user-dirs.dirs"
# A documents folder named there but missing: the home folder.
rm -r "$home/文档" "$home/Documents"
[[ $(copyFor "$home" "$home/conf") == "$home/tgirder30.vty" ]] ||
    fail "a missing documents folder did not give the home folder"
echo "example copy: made once, in the documents folder or the home folder, and kept"

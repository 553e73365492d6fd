#!/usr/bin/env bash
# The installed copy: cmake --install into a scratch root (DESTDIR), its layout, then F5 on
# the bundled examples through the main program's compute command with the installed
# engines, as two users at the same time (one of them with two instances, whose projects lie
# in one folder), none of whom can write to the program directory; then a third user's F5 on
# the installed example itself, which goes to a copy in the user's home.
#
#   install-run.sh BUILD_DIR INSTALLED_COMPUTE
#
# Every run is bounded by CPU time (ulimit -t), never by the clock.
set -euo pipefail
build=$1
tool=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
# The users below must reach their homes under it.
chmod 755 "$scratch"
root=$scratch/root
DESTDIR=$root cmake --install "$build" --prefix /usr > "$scratch/install.log" ||
    fail "cmake --install: $(cat "$scratch/install.log")"
prog=$root/usr/lib/larkspan
share=$root/usr/share

# ---- Layout
for f in Girdova Forsel.dll Tendra.dll Armaton.dll ArmatonMessage section.dll Profilo \
    Girdova.mob Ornav.cst Girdova.html ReadMe.txt Profilo.html larkspan-installed; do
    [[ -f $prog/$f ]] || fail "$f is not in the installed program directory"
done
for pair in larkspan:Girdova larkspan-profilo:Profilo; do
    link=$root/usr/bin/${pair%%:*}
    [[ -L $link && $(readlink -f "$link") == $(readlink -f "$prog/${pair##*:}") ]] ||
        fail "$link does not lead to ${pair##*:} of the program directory"
done
for example in tgirder30 slab10; do
    [[ -f $share/larkspan/examples/$example.vty ]] || fail "example $example.vty not installed"
done
desktop=$share/applications/larkspan.desktop
grep -qx 'Exec=larkspan %f' "$desktop" || fail "the menu entry does not start larkspan"
grep -qx 'Name=Morvel简支梁计算程序' "$desktop" || fail "the menu entry lacks the Chinese name"
grep -qx 'Icon=larkspan' "$desktop" || fail "the menu entry names no icon"
[[ -f $share/icons/hicolor/scalable/apps/larkspan.svg &&
   -f $share/icons/hicolor/48x48/apps/larkspan.png ]] || fail "the icon is not installed"
# A project file opens in the main program with a double click: the menu entry claims the
# MIME type that the pattern *.vty gives, as the MIME database built from the installed
# definition has it.
mime=application/x-larkspan-project
grep -qx "MimeType=$mime;" "$desktop" || fail "the menu entry claims no MIME type of a project"
[[ -f $share/mime/packages/larkspan.xml ]] || fail "the MIME type of a project is not installed"
if command -v update-mime-database > /dev/null; then
    mimedb=$scratch/mime
    mkdir -p "$mimedb"
    cp -r "$share/mime/packages" "$mimedb/"
    update-mime-database "$mimedb" 2> "$scratch/mime.log" || fail "$(cat "$scratch/mime.log")"
    grep -q "^[0-9]*:$mime:\*\.vty" "$mimedb/globs2" ||
        fail "*.vty does not give $mime: $(cat "$mimedb/globs2")"
fi
# Debian's policy: the copyright file, and the changelog compressed.
doc=$share/doc/larkspan
grep -q '^Copyright: ' "$doc/copyright" 2> /dev/null || fail "no copyright file in $doc"
gzip -dc "$doc/changelog.gz" 2> /dev/null | head -n 1 | grep -q '^larkspan (' ||
    fail "no changelog.gz in $doc"
for exe in Girdova Forsel.dll Tendra.dll Armaton.dll section.dll Profilo; do
    if ldd "$prog/$exe" | grep -q 'not found'; then
        fail "$exe lacks a library: $(ldd "$prog/$exe" | grep 'not found')"
    fi
done
# The engines reach the project through SQLite alone: no driver manager, no ODBC driver.
for exe in Forsel.dll Tendra.dll Armaton.dll; do
    if ldd "$prog/$exe" | grep -qi odbc; then
        fail "$exe loads an ODBC library: $(ldd "$prog/$exe" | grep -i odbc)"
    fi
done

# ---- Read-only program directory, two users at once
listing() { (cd "$prog" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)
chmod -R a-w "$root/usr"

# Root writes anywhere: as root the users are nobody, else this user. Nobody may not reach
# the build tree (a clone under /root): the tool and the leak suppressions it reads go
# into the scratch directory.
nobody=65534
if [[ $(id -u) == 0 ]]; then
    mkdir -p "$scratch/bin"
    cp "$tool" "$scratch/bin/"
    tool=$scratch/bin/$(basename "$tool")
    if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]*) ]]; then
        cp "${BASH_REMATCH[1]}" "$scratch/bin/lsan.supp"
        LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$scratch/bin/lsan.supp}
        export LSAN_OPTIONS
    fi
    chmod -R a+rX "$scratch/bin"
fi
as_user() {
    if [[ $(id -u) == 0 ]]; then
        setpriv --reuid=$nobody --regid=$nobody --clear-groups "$@"
    else
        "$@"
    fi
}
# A user: a home with the examples copied into one folder (anna's two runs may well compact
# their projects there at the same moment), one state directory.
make_user() {
    local home=$scratch/$1
    mkdir -p "$home/projects"
    cp "$share/larkspan/examples/"*.vty "$home/projects/"
    chmod -R u+w "$home"
    [[ $(id -u) != 0 ]] || chown -R $nobody:$nobody "$home"
}
make_user anna
make_user bert
# anna keeps the default state directory (~/.local/state), bert names his own.
compute() { # user output-name XDG_STATE_HOME-or-empty project [copy]
    local home=$scratch/$1
    (
        ulimit -t 900
        cd "$home"
        as_user env -u VANTRY_WORK_DIR -u VANTRY_CONFIG_DIR -u XDG_CONFIG_HOME \
            -u XDG_STATE_HOME ${3:+XDG_STATE_HOME=$3} HOME="$home" \
            VANTRY_ENGINE_MESSAGES=stdout QT_QPA_PLATFORM=offscreen \
            "$tool" "$prog" "$4" ${5:+"$5"}
    ) > "$scratch/$1-$2.out" 2>&1
}
run() { # user project [XDG_STATE_HOME]
    compute "$1" "$2" "${3:-}" "$scratch/$1/projects/$2.vty"
}
run anna tgirder30 & a1=$!
run anna slab10 & a2=$!
run bert tgirder30 "$scratch/bert/state" & b1=$!
status=0
for job in "$a1:anna tgirder30" "$a2:anna slab10" "$b1:bert tgirder30"; do
    wait "${job%%:*}" || {
        echo "FAIL: the run of ${job#*:} ended with $?:" >&2
        cat "$scratch/$(tr ' ' - <<< "${job#*:}").out" >&2
        status=1
    }
done
[[ $status == 0 ]] || exit 1

[[ $(listing) == "$before" ]] || fail "the runs changed the program directory:
$(diff <(echo "$before") <(listing))"

# Each run in a working directory of its own: anna's two instances take 1 and 2 of her
# state directory, bert his own.
workdir() { sed -n 's/^working directory: //p' "$scratch/$1.out"; }
a1dir=$(workdir anna-tgirder30)
a2dir=$(workdir anna-slab10)
b1dir=$(workdir bert-tgirder30)
annastate=$scratch/anna/.local/state/larkspan
[[ $(printf '%s\n' "$a1dir" "$a2dir" | sort | tr '\n' ' ') == "$annastate/1 $annastate/2 " ]] ||
    fail "anna's instances did not take 1 and 2 of $annastate: '$a1dir' '$a2dir'"
[[ $b1dir == "$scratch/bert/state/larkspan/1" ]] || fail "bert's working directory is '$b1dir'"

# The engines' files are in each run's own directory, naming its own project, and the
# results are in each project.
check_run() { # user project dir report
    local project=$scratch/$1/projects/$2.vty
    grep -qF "CurrentDatabaseFile=$project" "$3/Girdova.ini" ||
        fail "$3/Girdova.ini does not name $project"
    [[ -f $3/DR && -f "$3/$2$4" ]] || fail "$3 lacks DR or $2$4"
    # The main program read the impact factor and removed the scratch files where the engines
    # wrote them, not in the program directory.
    ! grep -F '基频和冲击系数未保存' "$scratch/$1-$2.out" ||
        fail "the run of $1 $2 did not read cjxs.out from its working directory"
    local scratchFile
    for scratchFile in fort.18 fort.26 fort.36 process1.txt process2.txt cjxs.out; do
        [[ ! -e $3/$scratchFile ]] || fail "$3/$scratchFile was left after the run"
    done
    local rows
    rows=$(sqlite3 "$project" 'select count(*) from 内力表')
    [[ $rows -gt 0 ]] || fail "$project holds no forces"
}
check_run anna tgirder30 "$a1dir" 配筋计算结果.txt
check_run anna slab10 "$a2dir" 配筋计算结果.txt
check_run bert tgirder30 "$b1dir" 配筋计算结果.txt
rows=$(sqlite3 "$scratch/anna/projects/tgirder30.vty" 'select count(*) from 持久状况应力验算表')
[[ $rows -gt 0 ]] || fail "anna's tgirder30 holds no stress checks from Tendra"
rows=$(sqlite3 "$scratch/anna/projects/slab10.vty" 'select count(*) from 正截面抗弯设计')
[[ $rows -gt 0 ]] || fail "anna's slab10 holds no flexural design from Armaton"

# The bundled example itself, which nobody may write: the user takes the offer of a copy,
# proposed in the home folder (there is no documents folder), and F5 computes the copy.
make_user cora
example=$share/larkspan/examples/tgirder30.vty
exampleSum=$(md5sum < "$example")
compute cora example "" "$example" "$scratch/cora/tgirder30.vty" ||
    fail "the run of the installed example ended with $?: $(cat "$scratch/cora-example.out")"
[[ $(md5sum < "$example") == "$exampleSum" ]] || fail "the installed example changed"
grep -qF "CurrentDatabaseFile=$scratch/cora/tgirder30.vty" "$(workdir cora-example)/Girdova.ini" ||
    fail "the engines of cora's run were not given the copy"
rows=$(sqlite3 "$scratch/cora/tgirder30.vty" 'select count(*) from 持久状况应力验算表')
[[ $rows -gt 0 ]] || fail "cora's copy of the example holds no stress checks"
echo "installed copy: layout, read-only program directory, three runs at once and the" \
    "installed example computed as a copy passed"

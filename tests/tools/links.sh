#!/bin/sh
# mrvx x against symbolic links planted in the destination: nothing outside
# the destination may change, and mrvx must say which link it refused. The
# destination itself may be a link: the user chose it.
# Faults caught: an entry written below a link to a folder elsewhere; a
# dangling link's target created; a file elsewhere replaced, truncated or
# made writable through a link with -y; a refusal without the link's name;
# a destination given as a link refused.
#
# usage: links.sh MRVPACK MRVX
set -u
PACK=$1 X=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-links-XXXXXX")
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
WORK=$(cd "$WORK" && pwd -P)
fail() { printf 'FAIL (links): %s\n' "$*" >&2; exit 1; }

mkdir -p "$WORK/src/lnk"
printf 'inside\n' > "$WORK/src/lnk/x.txt"
printf 'inside\n' > "$WORK/src/x.txt"
"$PACK" -q "$WORK/tree.mrv" "$WORK/src/" || fail "mrvpack exit code $?"
"$PACK" -q "$WORK/file.mrv" "$WORK/src/x.txt" || fail "mrvpack exit code $?"

# What is outside: a folder with one read-only file of an old time.
fresh_outside() {
    chmod -R u+w "$WORK/outside" 2>/dev/null
    rm -rf "$WORK/outside" "$WORK/dest"
    mkdir -p "$WORK/outside" "$WORK/dest"
    printf 'outside\n' > "$WORK/outside/f.txt"
    touch -d '2001-02-03 04:05:06' "$WORK/outside/f.txt"
    chmod 444 "$WORK/outside/f.txt"
}
snapshot() { (cd "$WORK/outside" && find . -printf '%p %y %s %m %T@\n' | sort); }

# case | archive | link name under dest | link target | options
passed=0
while IFS='|' read -r what archive link target options; do
    fresh_outside
    ln -s "$WORK/outside$target" "$WORK/dest/$link"
    before=$(snapshot)
    "$X" x -q $options -o "$WORK/dest" "$WORK/$archive" > "$WORK/out" 2> "$WORK/err"
    code=$?
    [ $code = 2 ] || fail "$what: exit code $code, expected 2 ($(cat "$WORK/err"))"
    [ "$(snapshot)" = "$before" ] || fail "$what: the outside changed: $(snapshot)"
    grep -q "$WORK/dest/$link is a symbolic link" "$WORK/err" ||
        fail "$what: the refused link is not named: $(cat "$WORK/err")"
    [ -L "$WORK/dest/$link" ] || fail "$what: the link itself was replaced"
    passed=$((passed + 1))
done <<TABLE
a link to a folder elsewhere|tree.mrv|lnk||
a dangling link to a file elsewhere|file.mrv|x.txt|/new.txt|
a link to a file elsewhere, with -y|file.mrv|x.txt|/f.txt|-y
a link to a file elsewhere, answer always|file.mrv|x.txt|/f.txt|--overwrite=always
TABLE

# The destination given as a link, and a new folder below one: both are the
# user's choice and are extracted into.
fresh_outside
ln -s "$WORK/outside" "$WORK/chosen"
"$X" x -q -o "$WORK/chosen" "$WORK/tree.mrv" 2> "$WORK/err" || fail "-o link: exit code $? ($(cat "$WORK/err"))"
[ "$(cat "$WORK/outside/lnk/x.txt")" = inside ] || fail "-o link: lnk/x.txt not extracted"
"$X" x -q -o "$WORK/chosen/new/sub" "$WORK/tree.mrv" 2> "$WORK/err" ||
    fail "-o link/new/sub: exit code $? ($(cat "$WORK/err"))"
[ "$(cat "$WORK/outside/new/sub/x.txt")" = inside ] || fail "-o link/new/sub: x.txt not extracted"
# An -o naming a dangling link: refused, and said why, rather than guessed at.
ln -s "$WORK/outside/nowhere" "$WORK/dangling"
"$X" x -q -o "$WORK/dangling" "$WORK/tree.mrv" 2> "$WORK/err"
code=$?
[ $code = 2 ] || fail "-o dangling link: exit code $code"
[ -e "$WORK/outside/nowhere" ] && fail "-o dangling link: its target was made"
grep -q "$WORK/dangling is a symbolic link" "$WORK/err" || fail "-o dangling link: $(cat "$WORK/err")"
passed=$((passed + 3))
echo "PASS (links): $passed cases"

#!/bin/sh
# Round trips of a real folder (a part of /usr/share/doc, with a read-only
# file, odd-second and old times, an empty file and folder, a name with a
# space) through mrvpack and mrvx: the extracted tree must equal the source
# in content, in the read-only bit, and in last-write time (to the two-second
# step of the format's times, rounded down).
#
# usage: roundtrip.sh native|wine MRVPACK MRVX CASE
#   CASE: stored | compressed | orders | configured | volumes | scrambled | blocks
#   (blocks: solid blocks of 64 KiB on four threads, extracted on four)
set -u
MODE=$1 PACK=$2 X=$3 CASE=$4
HERE=$(cd "$(dirname "$0")" && pwd)
MRV_ROOT=$(cd "$HERE/../.." && pwd)

WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-roundtrip-XXXXXX")
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
fail() { echo "FAIL ($CASE): $*" >&2; exit 1; }

if [ "$MODE" = wine ]; then
    . "$MRV_ROOT/scripts/wine-env.sh"
    mrv_wine_prefix || exit 1
    run() { wine "$@"; }
    # Windows programs get drive Z: paths.
    p() { printf 'Z:%s' "$1" | tr / '\\'; }
else
    run() { "$@"; }
    p() { printf '%s' "$1"; }
fi

# ---- the source tree ----
SRC=$WORK/src
mkdir -p "$SRC"
for d in bash tar gzip grep sed apt; do
    [ -d "/usr/share/doc/$d" ] && cp -rL --preserve=timestamps,mode "/usr/share/doc/$d" "$SRC/" 2>/dev/null
done
[ -n "$(ls "$SRC")" ] || fail "no documentation folders to copy"
printf 'read only\n' > "$SRC/read-only.txt"
chmod a-w "$SRC/read-only.txt"
: > "$SRC/empty file"
mkdir "$SRC/empty folder"
printf 'old and odd\n' > "$SRC/old.txt"
touch -d '1999-12-31 23:59:59' "$SRC/old.txt"
touch -d '2021-06-15 12:34:57.75' "$SRC/bash/copyright" 2>/dev/null
# A large compressible file, so that volumes split inside an entry.
for i in $(seq 1 3000); do echo "line $i of a long and repetitive text"; done > "$SRC/long.txt"

ARCHIVE=$WORK/pack/archive.mrv
mkdir -p "$WORK/pack"
case $CASE in
    stored) OPTIONS="-m0" ;;
    compressed) OPTIONS="" ;;
    orders) OPTIONS="-o 2 -M 1 --no-solid" ;;
    configured) OPTIONS="-o 16 -M 64 --auto --dest {TEMP}mrv --title Titre --about A|propos" ;;
    volumes) OPTIONS="-v 64k" ;;
    scrambled) OPTIONS="-p secret" ;;
    blocks) OPTIONS="--block 64k -j 4" ;;
    *) fail "unknown case" ;;
esac
if [ "$CASE" = configured ]; then
    # A "|" in a field is refused with a clear error and exit code 7.
    run "$PACK" -q $OPTIONS "$(p "$ARCHIVE")" "$(p "$SRC")" 2>"$WORK/err"
    code=$?
    [ $code = 7 ] || fail "a '|' in --about gave exit code $code"
    grep -q "'|'" "$WORK/err" || fail "no clear error for '|': $(cat "$WORK/err")"
    # A program outside the destination is refused the same way (issue 27):
    # the self-extractor would not start it.
    for command in '..\x.exe /q' 'sub/../../x.exe' '"..\cmd.exe" /c x' '\windows\x.exe'; do
        run "$PACK" -q --auto --run "$command" "$(p "$ARCHIVE")" "$(p "$SRC")" 2>"$WORK/err"
        code=$?
        [ $code = 7 ] || fail "--run $command gave exit code $code"
        grep -q "outside the destination" "$WORK/err" || fail "no clear error for --run $command: $(cat "$WORK/err")"
        [ ! -e "$ARCHIVE" ] || fail "--run $command: an archive was written"
    done
    OPTIONS="-o 16 -M 64 --auto --dest {TEMP}mrv --title Titre --about propos"
fi

run "$PACK" -q $OPTIONS "$(p "$ARCHIVE")" "$(p "$SRC")" || fail "mrvpack exit code $?"
ls "$WORK/pack" | grep -q tmp && fail "temporary files left: $(ls "$WORK/pack")"
if [ "$CASE" = volumes ]; then
    [ -f "$WORK/pack/archive-000.mrv" ] || fail "no second volume"
fi

PASSWORD=""
[ "$CASE" = scrambled ] && PASSWORD="-p secret"
run "$X" l $PASSWORD "$(p "$ARCHIVE")" > "$WORK/list" || fail "mrvx l exit code $?"
grep -q 'long.txt' "$WORK/list" || fail "the listing lacks long.txt"
if [ "$CASE" = configured ]; then
    grep -q 'Comment: @@yes|{TEMP}mrv|Titre|propos' "$WORK/list" ||
        fail "the configuration string is not in the listing: $(grep Comment "$WORK/list")"
fi
run "$X" t -q $PASSWORD "$(p "$ARCHIVE")" || fail "mrvx t exit code $?"
if [ "$CASE" = scrambled ]; then
    # Another password gives another key: the first entry with data fails.
    run "$X" t -q -p secreT "$(p "$ARCHIVE")" 2>/dev/null
    code=$?
    [ $code = 2 ] || fail "a wrong password gave exit code $code"
fi
JOBS=""
[ "$CASE" = blocks ] && JOBS="-j 4"
run "$X" x -q -y $PASSWORD $JOBS -o "$(p "$WORK/out")" "$(p "$ARCHIVE")" || fail "mrvx x exit code $?"

OUT=$WORK/out/src
diff -r "$SRC" "$OUT" > "$WORK/diff" 2>&1 || fail "contents differ: $(head -5 "$WORK/diff")"
[ -d "$OUT/empty folder" ] || fail "the empty folder is missing"
checked=0
(cd "$SRC" && find . -type f) > "$WORK/files"
while IFS= read -r f; do
    a=$(stat -c %Y "$SRC/$f")
    b=$(stat -c %Y "$OUT/$f")
    [ "$b" = $((a - a % 2)) ] || fail "$f: time $b, expected $((a - a % 2)) (source $a)"
    wa=$(stat -c %A "$SRC/$f" | cut -c3)
    wb=$(stat -c %A "$OUT/$f" | cut -c3)
    [ "$wa" = "$wb" ] || fail "$f: owner write bit '$wb', expected '$wa'"
    checked=$((checked + 1))
done < "$WORK/files"
[ $checked -gt 50 ] || fail "only $checked files compared"
echo "PASS ($CASE, $MODE): $checked files, $(ls "$WORK/pack" | wc -l) archive file(s)"

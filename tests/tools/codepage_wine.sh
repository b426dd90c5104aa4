#!/bin/sh
# mrvx.exe and mrvpack.exe, whose manifest makes UTF-8 their process code
# page, under Wine in code page 1252: archives packed on Linux with names of
# any language come out under their own names (Wine makes UTF-8 Linux names
# of what a program creates), the code page taken from the archive's record;
# an archive without a record is read in the system's legacy code page, not
# in UTF-8; mrvpack.exe stores such names in UTF-8 and, by default, names of
# its system's own code page in 1252.
# Faults caught: the manifest missing or not taken (Japanese and emoji names
# become "?" or are refused); the record ignored (a 1251 archive listed as
# "Ïðèâåò"); an archive without a record read as UTF-8 because GetACP()
# says 65001; --codepage not taking precedence over the record; a UTF-8 C1
# control (U+009B, CSI) reaching the console.
#
# usage: codepage_wine.sh NATIVE_MRVPACK MRVX.EXE MRVPACK.EXE
set -u
PACK=$1 X=$2 WINPACK=$3
HERE=$(cd "$(dirname "$0")" && pwd)
MRV_ROOT=$(cd "$HERE/../.." && pwd)
if [ ! -x "$PACK" ]; then
    echo "SKIP (codepage wine): no native mrvpack at $PACK (build build/native first)"
    exit 77
fi
. "$MRV_ROOT/scripts/wine-env.sh"
mrv_wine_prefix || exit 1

WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-codepage-wine-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { printf 'FAIL (codepage wine): %s\n' "$*" >&2; exit 1; }
p() { printf 'Z:%s' "$1" | tr / '\\'; }
mk() { mkdir -p "$(dirname "$1")" && printf '%s\n' "$2" > "$1"; }
mk "$WORK/utf-8/日本語/テスト.txt" 'japanese'
mk "$WORK/utf-8/Привет/мир.txt" 'cyrillic'
mk "$WORK/utf-8/😀 emoji 🎉.txt" 'emoji'
mk "$WORK/utf-8/Ünïcödé €.txt" 'latin'
mk "$WORK/utf-8/csi$(printf '\302\233')2J.txt" 'a C1 control, U+009B'
mk "$WORK/1251/Привет/мир.txt" 'cyrillic'
mk "$WORK/1252/été.txt" 'summer'

for cp in utf-8 1251 1252; do
    "$PACK" -q --codepage $cp "$WORK/$cp.mrv" "$WORK/$cp/" || fail "mrvpack --codepage $cp: exit code $?"
done
# The 1252 archive without its record: the main header's extra block (6
# bytes at offset 33, its length at 29) taken out.
{
    head -c 29 "$WORK/1252.mrv"
    printf '\000\000'
    tail -c +32 "$WORK/1252.mrv" | head -c 2
    tail -c +40 "$WORK/1252.mrv"
} > "$WORK/legacy.mrv"

for cp in utf-8 1251 legacy; do
    tree=$cp
    [ $cp = legacy ] && tree=1252
    timeout 120 wine "$X" x -q -o "$(p "$WORK/out-$cp")" "$(p "$WORK/$cp.mrv")" > "$WORK/x-$cp.out" 2>&1 ||
        fail "mrvx.exe x ($cp): exit code $? ($(cat "$WORK/x-$cp.out"))"
    diff -r "$WORK/$tree" "$WORK/out-$cp" > "$WORK/diff" 2>&1 || fail "$cp: $(head -5 "$WORK/diff")"
    [ "$(cd "$WORK/$tree" && find . | sort)" = "$(cd "$WORK/out-$cp" && find . | sort)" ] ||
        fail "$cp: other names came out: $(cd "$WORK/out-$cp" && find .)"
done

# The listing is in the process code page, UTF-8.
timeout 60 wine "$X" l "$(p "$WORK/utf-8.mrv")" > "$WORK/list" 2>&1 || fail "mrvx.exe l: exit code $?"
for name in '日本語\\テスト.txt' 'Привет\\мир.txt' '😀 emoji 🎉.txt'; do
    grep -q " $name" "$WORK/list" || fail "listing without $name: $(cat "$WORK/list")"
done
grep -q ' csi\\xc2\\x9b2J.txt' "$WORK/list" || fail "a C1 control reached the console: $(od -c "$WORK/list" | head -20)"
timeout 60 wine "$X" l --codepage 1252 "$(p "$WORK/1251.mrv")" > "$WORK/list" 2>&1 ||
    fail "mrvx.exe l --codepage 1252: exit code $?"
grep -q ' Ïðèâåò\\ìèð.txt' "$WORK/list" || fail "--codepage did not win: $(cat "$WORK/list")"

# mrvpack.exe reads the names in UTF-8 and stores them as asked.
timeout 120 wine "$WINPACK" -q --codepage utf-8 "$(p "$WORK/win-utf-8.mrv")" "$(p "$WORK/utf-8")" \
    > "$WORK/pack.out" 2>&1 || fail "mrvpack.exe --codepage utf-8: exit code $? ($(cat "$WORK/pack.out"))"
timeout 120 wine "$X" x -q -o "$(p "$WORK/out-win")" "$(p "$WORK/win-utf-8.mrv")" > "$WORK/x.out" 2>&1 ||
    fail "mrvx.exe x of mrvpack.exe's archive: exit code $? ($(cat "$WORK/x.out"))"
diff -r "$WORK/utf-8" "$WORK/out-win/utf-8" > "$WORK/diff" 2>&1 || fail "mrvpack.exe utf-8: $(head -5 "$WORK/diff")"
timeout 120 wine "$WINPACK" -q "$(p "$WORK/win-1252.mrv")" "$(p "$WORK/1252")" > "$WORK/pack.out" 2>&1 ||
    fail "mrvpack.exe: exit code $? ($(cat "$WORK/pack.out"))"
od -An -v -tx1 "$WORK/win-1252.mrv" | tr -d ' \n' | grep -q "43500200e404.*313235325ce974e92e747874" ||
    fail "mrvpack.exe did not store 1252\\été.txt in 1252 with its record"
echo "PASS (codepage wine)"

#!/bin/sh
# Names across systems through the real mrvpack and mrvx on Linux: names
# written in a Windows code page (--codepage, utf-8 included) and made again
# as UTF-8 names, byte for byte, with their data, by an mrvx that learns the
# code page from the archive's record.
# Faults caught: UTF-8 bytes stored as they are (a French Windows shows
# "cafÃ©"); the record missing, in a volume or at all, or saying another code
# page; mrvx reading names in 1252 though the archive says otherwise, or
# --codepage not taking precedence over the record; a recorded code page the
# system cannot convert read in another one silently; a name that is not UTF-8
# stored under --codepage utf-8; a 0x5C trail byte of CP932 taken for a
# separator on the way back; a name with no form in the code page stored as "?" or left out
# silently, or an archive written anyway; names Windows would take for one
# not reported; -x ignored, or a folder's contents packed though the folder
# matched; a byte with no local form dropped, or creating a raw non-UTF-8
# name; French messages and backslashed paths for a Linux user.
#
# usage: codepage.sh MRVPACK MRVX
set -u
PACK=$1 X=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-codepage-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { printf 'FAIL (codepage): %s\n' "$*" >&2; exit 1; }
export LANG=C.UTF-8
unset LC_ALL

# ---- round trips: one tree per code page ----
mk() { mkdir -p "$(dirname "$1")" && printf '%s\n' "$2" > "$1"; }
mk "$WORK/1252/Données/été 2004.txt" 'summer'
mk "$WORK/1252/prix en €.txt" 'euro'
mk "$WORK/1251/Привет/мир.txt" 'cyrillic'
mk "$WORK/932/表/表示.txt" 'table'
mk "$WORK/932/ソ連.txt" 'so: another 0x5C trail byte'
mk "$WORK/utf-8/日本語/テスト.txt" 'japanese'
mk "$WORK/utf-8/Привет/мир.txt" 'cyrillic'
mk "$WORK/utf-8/😀 emoji 🎉.txt" 'emoji, four bytes each'
mk "$WORK/utf-8/Ünïcödé €.txt" 'latin'
# The stored bytes each code page gives (0xE9 e-acute, 0x80 euro, 0x95 0x5C 表).
expect_bytes() { # archive, hex bytes
    od -An -v -tx1 "$1" | tr -d ' \n' | grep -q "$2" || fail "$1 does not hold the bytes $2"
}
# The main header's extra block from its length on: a plain archive's main
# header starts the file, and its extra length is at offset 29.
main_extra() { # archive
    od -An -v -tx1 -j29 -N10 "$1" | tr -d ' \n'
}
# Length 6, no comment, then "CP", 2 data bytes, the code page.
record() { # code page as little-endian hex
    printf '060000004350%s%s' 0200 "$1"
}
for cp in 1252 1251 932 utf-8; do
    # mrvx is not told the code page: the archive says it.
    "$PACK" -q --codepage $cp "$WORK/$cp.mrv" "$WORK/$cp/" || fail "mrvpack --codepage $cp: exit code $?"
    "$X" x -q -o "$WORK/out$cp" "$WORK/$cp.mrv" || fail "mrvx x ($cp): exit code $?"
    diff -r "$WORK/$cp" "$WORK/out$cp" > "$WORK/diff" 2>&1 || fail "code page $cp: $(cat "$WORK/diff")"
    [ "$(cd "$WORK/$cp" && find . | sort)" = "$(cd "$WORK/out$cp" && find . | sort)" ] ||
        fail "code page $cp: other names came out"
    "$X" l "$WORK/$cp.mrv" > "$WORK/list$cp" || fail "mrvx l ($cp): exit code $?"
done
[ "$(main_extra "$WORK/1252.mrv")" = "$(record e404)" ] || fail "1252 record: $(main_extra "$WORK/1252.mrv")"
[ "$(main_extra "$WORK/1251.mrv")" = "$(record e304)" ] || fail "1251 record: $(main_extra "$WORK/1251.mrv")"
[ "$(main_extra "$WORK/932.mrv")" = "$(record a403)" ] || fail "932 record: $(main_extra "$WORK/932.mrv")"
[ "$(main_extra "$WORK/utf-8.mrv")" = "$(record e9fd)" ] || fail "UTF-8 record: $(main_extra "$WORK/utf-8.mrv")"
"$PACK" -q "$WORK/default.mrv" "$WORK/1252/" || fail "mrvpack: exit code $?"
[ "$(main_extra "$WORK/default.mrv")" = "$(record e404)" ] || fail "default record: $(main_extra "$WORK/default.mrv")"
"$PACK" -q --codepage=65001 "$WORK/65001.mrv" "$WORK/utf-8/" || fail "mrvpack --codepage=65001: exit code $?"
[ "$(main_extra "$WORK/65001.mrv")" = "$(record e9fd)" ] || fail "65001 record: $(main_extra "$WORK/65001.mrv")"
expect_bytes "$WORK/utf-8.mrv" "$(printf '\346\227\245\346\234\254\350\252\236\\\343\203\206' | od -An -tx1 | tr -d ' \n')"
grep -q ' 😀 emoji 🎉.txt$' "$WORK/listutf-8" || fail "listing: $(cat "$WORK/listutf-8")"
grep -q ' 日本語\\テスト.txt$' "$WORK/listutf-8" || fail "listing: $(cat "$WORK/listutf-8")"

# --codepage wins over the record: the 1251 archive read as 1252.
"$X" l --codepage 1252 "$WORK/1251.mrv" > "$WORK/list1251as1252" || fail "mrvx l --codepage 1252: exit code $?"
grep -q ' Ïðèâåò\\ìèð.txt$' "$WORK/list1251as1252" || fail "override: $(cat "$WORK/list1251as1252")"
"$X" x -q --codepage utf-8 -o "$WORK/out1251asutf8" "$WORK/1251.mrv" || fail "mrvx x --codepage utf-8: exit code $?"
[ -f "$WORK/out1251asutf8/%CF%F0%E8%E2%E5%F2/%EC%E8%F0.txt" ] ||
    fail "1251 bytes read as UTF-8: $(cd "$WORK/out1251asutf8" && find . | od -c | head)"

# Every volume carries the record; the set extracts from the first volume.
head -c 200000 /dev/urandom > "$WORK/utf-8/日本語/大きい.bin"
"$PACK" -q --codepage utf-8 -v 64k "$WORK/vol.mrv" "$WORK/utf-8/" || fail "mrvpack -v: exit code $?"
[ -f "$WORK/vol-001.mrv" ] || fail "no third volume"
for v in "$WORK"/vol.mrv "$WORK"/vol-*.mrv; do
    [ "$(main_extra "$v")" = "$(record e9fd)" ] || fail "$v record: $(main_extra "$v")"
done
"$X" x -q -o "$WORK/outvol" "$WORK/vol.mrv" || fail "mrvx x of the volumes: exit code $?"
diff -r "$WORK/utf-8" "$WORK/outvol" > "$WORK/diff" 2>&1 || fail "volumes: $(cat "$WORK/diff")"
rm "$WORK/utf-8/日本語/大きい.bin"

# A local name that is not UTF-8 is not stored as if it were.
mkdir -p "$WORK/notutf8"
printf 'x' > "$WORK/notutf8/$(printf 'caf\351.txt')"
"$PACK" -q --codepage utf-8 "$WORK/notutf8.mrv" "$WORK/notutf8" 2> "$WORK/notutf8.err"
code=$?
[ $code = 2 ] || fail "a name that is not UTF-8 gave exit code $code"
[ ! -e "$WORK/notutf8.mrv" ] || fail "an archive was written with a name that is not UTF-8"
grep -q 'code page 65001 has no form' "$WORK/notutf8.err" || fail "message: $(cat "$WORK/notutf8.err")"
"$PACK" -q --codepage utf-16 "$WORK/bad.mrv" "$WORK/1252" 2> /dev/null
[ $? = 7 ] || fail "--codepage utf-16 was taken"
expect_bytes "$WORK/1252.mrv" "$(printf 'Donn\351es\\\351t\351 2004' | od -An -tx1 | tr -d ' \n')"
expect_bytes "$WORK/1252.mrv" "$(printf 'prix en \200' | od -An -tx1 | tr -d ' \n')"
expect_bytes "$WORK/932.mrv" "955c5c955c8ea6"  # 表\表示
grep -q ' Données\\été 2004.txt$' "$WORK/list1252" || fail "listing: $(cat "$WORK/list1252")"
grep -q ' Привет\\мир.txt$' "$WORK/list1251" || fail "listing: $(cat "$WORK/list1251")"
grep -q ' 表\\表示.txt$' "$WORK/list932" || fail "listing: $(cat "$WORK/list932")"

# ---- a name the code page has no form for: refused, nothing written ----
"$PACK" -q "$WORK/refused.mrv" "$WORK/1252" "$WORK/932" 2> "$WORK/refused.err"
code=$?
[ $code = 2 ] || fail "a name without a form in 1252 gave exit code $code"
[ ! -e "$WORK/refused.mrv" ] || fail "an archive was written with names it cannot hold"
ls "$WORK" | grep -q 'refused.mrv.tmp' && fail "a temporary file was left"
grep -q 'code page 1252 has no form' "$WORK/refused.err" || fail "message: $(cat "$WORK/refused.err")"
for name in 表 ソ連.txt; do
    grep -q "$WORK/932/$name\$" "$WORK/refused.err" || fail "the refusal does not name $name: $(cat "$WORK/refused.err")"
done

# ---- the comment's texts: in the code page, like the names ----
"$PACK" -q --codepage 1252 --title 'Été' --about 'prix en €' "$WORK/conf.mrv" "$WORK/1252/" ||
    fail "mrvpack --title: exit code $?"
expect_bytes "$WORK/conf.mrv" "$(printf '|\311t\351|prix en \200' | od -An -tx1 | tr -d ' \n')"
"$X" l "$WORK/conf.mrv" > "$WORK/conf.list" || fail "mrvx l: exit code $?"
grep -q '^Comment: @@no|{DEFAULT}|Été|prix en €$' "$WORK/conf.list" ||
    fail "comment listed as: $(grep Comment "$WORK/conf.list")"
"$PACK" -q --codepage 1252 -c 'Привет' "$WORK/conf2.mrv" "$WORK/1252/" 2> "$WORK/conf2.err"
code=$?
[ $code = 7 ] || fail "a comment without a form in 1252 gave exit code $code"
[ ! -e "$WORK/conf2.mrv" ] || fail "an archive was written with a comment it cannot hold"
grep -q 'comment has a character that code page 1252 has no form for' "$WORK/conf2.err" ||
    fail "message: $(cat "$WORK/conf2.err")"
"$PACK" -q --codepage 1252 --run 'setup.exe' --question 'Démarrer ソ ?' "$WORK/conf3.mrv" "$WORK/1252/" \
    2> "$WORK/conf3.err"
[ $? = 7 ] || fail "a question without a form in 1252 was taken"
grep -q 'text of --question has a character' "$WORK/conf3.err" || fail "message: $(cat "$WORK/conf3.err")"

# ---- names that collide on Windows, and -x ----
mkdir -p "$WORK/doc/html" "$WORK/doc/HTML"
for f in Index.html index.html FAQ.html faq.html README; do printf '%s' "$f" > "$WORK/doc/$f"; done
printf 'a' > "$WORK/doc/html/a.txt"
printf 'A' > "$WORK/doc/HTML/a.txt"
"$PACK" -q "$WORK/doc.mrv" "$WORK/doc" 2> "$WORK/collide.err"
code=$?
[ $code = 1 ] || fail "colliding names gave exit code $code"
for pair in 'doc\\FAQ.html and doc\\faq.html' 'doc\\Index.html and doc\\index.html' \
            'doc\\HTML and doc\\html'; do
    grep -q "warning: $pair differ only in case" "$WORK/collide.err" ||
        fail "no warning for $pair: $(cat "$WORK/collide.err")"
done
[ "$(grep -c 'differ only in case' "$WORK/collide.err")" = 3 ] ||
    fail "the colliding folders' files were reported one by one: $(cat "$WORK/collide.err")"

"$PACK" -q -x '*.html' --exclude 'doc/HTML' "$WORK/x.mrv" "$WORK/doc" 2> "$WORK/x.err" ||
    fail "mrvpack -x: exit code $? ($(cat "$WORK/x.err"))"
"$X" l "$WORK/x.mrv" | awk 'NR > 4 && $NF ~ /doc/ { print $NF }' | sort > "$WORK/x.list"
printf 'doc\ndoc\\README\ndoc\\html\ndoc\\html\\a.txt\n' | sort > "$WORK/x.expected"
cmp -s "$WORK/x.list" "$WORK/x.expected" || fail "-x kept: $(cat "$WORK/x.list")"

# ---- a byte with no local form: escaped as %XX in l and x ----
# 0x81 is a letter of code page 1251 (Ѓ) and no character of 1252.
mkdir -p "$WORK/odd"
printf 'odd' > "$WORK/odd/Ѓ.txt"
"$PACK" -q --codepage 1251 "$WORK/odd.mrv" "$WORK/odd/" || fail "mrvpack --codepage 1251: exit code $?"
"$X" l --codepage 1252 "$WORK/odd.mrv" > "$WORK/odd.list" || fail "mrvx l: exit code $?"
grep -q ' %81.txt$' "$WORK/odd.list" || fail "listing: $(cat "$WORK/odd.list")"
"$X" x -q --codepage 1252 -o "$WORK/oddout" "$WORK/odd.mrv" || fail "mrvx x: exit code $?"
[ "$(ls "$WORK/oddout")" = '%81.txt' ] || fail "extracted as: $(ls "$WORK/oddout" | od -c)"
[ "$(cat "$WORK/oddout/%81.txt")" = odd ] || fail "the escaped file's data"

# ---- English, with the path as the user knows it ----
mkdir -p "$WORK/home/setup"
(cd "$WORK/home/setup" && HOME="$WORK/home" "$X" t nothere.mrv) > "$WORK/t.out" 2> "$WORK/t.err"
code=$?
[ $code = 2 ] || fail "mrvx t nothere.mrv gave exit code $code"
[ "$(cat "$WORK/t.err")" = 'mrvx: error: cannot open ~/setup/nothere.mrv' ] ||
    fail "message: $(cat "$WORK/t.err")"
"$X" t --codepage 4242 "$WORK/1252.mrv" 2> "$WORK/cp.err"
[ $? = 7 ] || fail "an unknown code page is not a usage error"
# An archive that records a code page this system cannot convert (4242) is
# not read in another one unless the user says which.
cp "$WORK/1252.mrv" "$WORK/4242.mrv"
printf '\222\020' | dd of="$WORK/4242.mrv" bs=1 seek=37 conv=notrunc 2> /dev/null
"$X" l "$WORK/4242.mrv" > /dev/null 2> "$WORK/4242.err"
[ $? = 2 ] || fail "a record of code page 4242 was read anyway"
grep -q 'code page 4242, which cannot be converted' "$WORK/4242.err" || fail "message: $(cat "$WORK/4242.err")"
"$X" l --codepage 1252 "$WORK/4242.mrv" > "$WORK/4242.list" || fail "mrvx l --codepage 1252 over 4242: exit code $?"
grep -q ' Données\\été 2004.txt$' "$WORK/4242.list" || fail "listing: $(cat "$WORK/4242.list")"
echo "PASS (codepage)"

#!/bin/sh
# Two package builds of the same sources, in two folders and at two times,
# give the same bytes; nothing packed holds the folder it was built in, and
# every packed file has the time of SOURCE_DATE_EPOCH.
#
# usage: reproducible.sh FIRST SECOND   (FIRST: the output of an earlier
#        scripts/package.sh run, with the same SOURCE_DATE_EPOCH)
set -u
FIRST=$1 SECOND=$2
HERE=$(cd "$(dirname "$0")" && pwd)
MRV_ROOT=$(cd "$HERE/../.." && pwd)
fail() { echo "FAIL (reproducible): $*" >&2; exit 1; }
[ -n "${SOURCE_DATE_EPOCH:-}" ] || fail "SOURCE_DATE_EPOCH is not set"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-repro-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

rm -rf "$SECOND"
"$MRV_ROOT/scripts/package.sh" "$SECOND" > "$WORK/package.log" 2>&1 ||
    fail "the second package build: $(tail -5 "$WORK/package.log")"

count=0
for first in "$FIRST"/*.deb "$FIRST"/*.zip; do
    [ -f "$first" ] || fail "no package in $FIRST"
    name=$(basename "$first")
    second=$SECOND/$name
    [ -f "$second" ] || fail "the second build made no $name"
    mkdir -p "$WORK/$name/1" "$WORK/$name/2"
    case $name in
    *.deb)
        dpkg-deb -x "$first" "$WORK/$name/1" && dpkg-deb -x "$second" "$WORK/$name/2" || fail "dpkg-deb -x $name"
        dpkg-deb --fsys-tarfile "$first" | tar -tv --full-time --utc > "$WORK/times"
        times=$(awk '{ print $4 " " $5 }' "$WORK/times" | sort -u)
        ;;
    *.zip)
        unzip -q "$first" -d "$WORK/$name/1" && unzip -q "$second" -d "$WORK/$name/2" || fail "unzip $name"
        # (entry lines only, files and folders: they begin with the mode)
        TZ=UTC zipinfo -T "$first" | awk '$1 ~ /^[-d][-r][-w]/ { print $(NF - 1) }' > "$WORK/times"
        [ -s "$WORK/times" ] || fail "no times read from $name"
        times=$(sort -u "$WORK/times")
        ;;
    esac
    if ! cmp -s "$first" "$second"; then
        diff -r "$WORK/$name/1" "$WORK/$name/2" > "$WORK/diff" 2>&1
        fail "$name differs between the two builds; files that differ: $(head -5 "$WORK/diff")"
    fi
    expected_deb=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')
    expected_zip=$(date -u -d "@$((SOURCE_DATE_EPOCH / 2 * 2))" '+%Y%m%d.%H%M%S')
    case $name in
    *.deb) [ "$times" = "$expected_deb" ] || fail "$name: times $times, SOURCE_DATE_EPOCH is $expected_deb" ;;
    *.zip) [ "$times" = "$expected_zip" ] || fail "$name: times $times, SOURCE_DATE_EPOCH is $expected_zip" ;;
    esac
    for folder in "$MRV_ROOT" "$FIRST" "$SECOND"; do
        found=$(grep -rlaF "$folder" "$WORK/$name/1" "$WORK/$name/2")
        [ -z "$found" ] || fail "$name holds the build folder $folder: $found"
    done
    count=$((count + 1))
done
[ $count = 2 ] || fail "$count packages, expected the .deb and the .zip"
echo "PASS (reproducible): $(cd "$FIRST" && sha256sum ./*.deb ./*.zip | sed 's| \./| |' | tr '\n' ' ')"

#!/bin/sh
# The self-extracting program that mrvpack makes, run under Wine through the
# Win32 stub's own window: automatic mode with the program's folder as the
# destination, so that it extracts and ends without a click. The extracted
# tree must equal the source (content, read-only bit, times to two seconds).
# mrvpack finds mrvstub.exe beside itself, as when both are shipped together.
# With "signed", the program is signed after mrvpack made it (osslsigncode,
# a throw-away certificate authority made here by openssl): the signature
# goes after the archive, osslsigncode must verify it, and the signed program
# must extract the same way; mrvpack must refuse a signed stub.
#
# usage: sfx_gui.sh MRVPACK.EXE MRVSTUB.EXE [signed]
set -u
PACK=$1 STUB=$2 MODE=${3:-unsigned}
HERE=$(cd "$(dirname "$0")" && pwd)
MRV_ROOT=$(cd "$HERE/../.." && pwd)
# One display for every Wine program of the run: a Wine server started
# without one would leave the stub without a window to show.
if [ -z "${DISPLAY:-}" ]; then
    MRV_OWN_DISPLAY=1 exec "$MRV_ROOT/scripts/with-display.sh" sh "$0" "$@"
fi
. "$MRV_ROOT/scripts/wine-env.sh"
mrv_wine_prefix || exit 1

WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-sfx-XXXXXX")
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
fail() { echo "FAIL (sfx): $*" >&2; exit 1; }
p() { printf 'Z:%s' "$1" | tr / '\\'; }

SRC=$WORK/src
mkdir -p "$SRC"
for d in bash gzip sed; do
    [ -d "/usr/share/doc/$d" ] && cp -rL --preserve=timestamps,mode "/usr/share/doc/$d" "$SRC/" 2>/dev/null
done
printf 'read only\n' > "$SRC/read-only.txt"
chmod a-w "$SRC/read-only.txt"
printf 'odd\n' > "$SRC/odd.txt"
touch -d '2003-03-03 03:03:03' "$SRC/odd.txt"

mkdir -p "$WORK/bin" "$WORK/setup"
cp "$PACK" "$WORK/bin/mrvpack.exe"
cp "$STUB" "$WORK/bin/mrvstub.exe"
# In blocks of 64 KiB on two threads: the stub reads one model after another.
wine "$WORK/bin/mrvpack.exe" -q --block 64k -j 2 --sfx --auto --dest '{DEFAULT}' --title 'Round trip' \
    --about 'Made by mrvpack' "$(p "$WORK/setup/setup.exe")" "$(p "$SRC")" ||
    fail "mrvpack exit code $?"
head -c 2 "$WORK/setup/setup.exe" | grep -q MZ || fail "setup.exe is not a program"

if [ "$MODE" = signed ]; then
    K=$WORK/keys
    mkdir -p "$K"
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=MRV test CA" \
        -keyout "$K/ca.key" -out "$K/ca.crt" >/dev/null 2>&1 || fail "test CA not made"
    openssl req -newkey rsa:2048 -nodes -subj "/CN=MRV test signer" \
        -keyout "$K/signer.key" -out "$K/signer.csr" >/dev/null 2>&1 || fail "signing request not made"
    printf 'extendedKeyUsage=codeSigning\nkeyUsage=digitalSignature\n' > "$K/ext"
    openssl x509 -req -in "$K/signer.csr" -CA "$K/ca.crt" -CAkey "$K/ca.key" -CAcreateserial \
        -days 2 -extfile "$K/ext" -out "$K/signer.crt" >/dev/null 2>&1 || fail "signer certificate not made"
    sign() {
        osslsigncode sign -certs "$K/signer.crt" -key "$K/signer.key" -n "MRV test" \
            -in "$1" -out "$2" > "$WORK/sign.log" 2>&1 || fail "osslsigncode sign $1: $(cat "$WORK/sign.log")"
    }
    unsigned=$WORK/unsigned.exe
    mv "$WORK/setup/setup.exe" "$unsigned"
    sign "$unsigned" "$WORK/setup/setup.exe"
    osslsigncode verify -CAfile "$K/ca.crt" -in "$WORK/setup/setup.exe" > "$WORK/verify.log" 2>&1 ||
        fail "osslsigncode verify: $(tail -5 "$WORK/verify.log")"
    # Signing changes the header's checksum and security entry, pads the
    # archive's end to eight bytes and appends the certificate table.
    size=$(stat -c %s "$unsigned")
    [ "$(stat -c %s "$WORK/setup/setup.exe")" -gt $((size + 512)) ] || fail "no signature appended"
    cmp -s -i 512 -n $((size - 512)) "$unsigned" "$WORK/setup/setup.exe" ||
        fail "signing changed the archive bytes"
    echo "signed and verified: $size bytes became $(stat -c %s "$WORK/setup/setup.exe")"

    # The packer refuses to append to a stub that is already signed.
    sign "$STUB" "$WORK/bin/signed-stub.exe"
    if wine "$WORK/bin/mrvpack.exe" -q --stub "$(p "$WORK/bin/signed-stub.exe")" \
        "$(p "$WORK/refused.exe")" "$(p "$SRC")" 2> "$WORK/refused.log"; then
        fail "mrvpack appended an archive to a signed stub"
    fi
    grep -q "is signed" "$WORK/refused.log" || fail "mrvpack's refusal: $(cat "$WORK/refused.log")"
    [ ! -e "$WORK/refused.exe" ] || fail "mrvpack left a program behind after refusing"
fi

cd "$WORK/setup" || fail "no setup folder"
# A Wine server left from a run without this display would not show the
# stub's window; when the display is our own, let any such server end first.
[ "${MRV_OWN_DISPLAY:-}" = 1 ] && wineserver -w
timeout 90 wine "$WORK/setup/setup.exe"
code=$?
[ $code = 0 ] || fail "setup.exe exit code $code (124: it waited for an answer)"

OUT=$WORK/setup/src
diff -r "$SRC" "$OUT" > "$WORK/diff" 2>&1 || fail "contents differ: $(head -5 "$WORK/diff")"
checked=0
(cd "$SRC" && find . -type f) > "$WORK/files"
while IFS= read -r f; do
    a=$(stat -c %Y "$SRC/$f")
    b=$(stat -c %Y "$OUT/$f")
    [ "$b" = $((a - a % 2)) ] || fail "$f: time $b, expected $((a - a % 2))"
    [ "$(stat -c %A "$SRC/$f" | cut -c3)" = "$(stat -c %A "$OUT/$f" | cut -c3)" ] ||
        fail "$f: the read-only bit was not kept"
    checked=$((checked + 1))
done < "$WORK/files"
[ $checked -gt 20 ] || fail "only $checked files compared"
echo "PASS (sfx $MODE): $checked files extracted by the stub"

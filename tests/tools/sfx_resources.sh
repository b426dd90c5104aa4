#!/bin/sh
# mrvpack --icon and --version-info on the real stub, under Wine: the written
# program's headers checked with objdump and a checksum recomputed here, its
# icon and version information read back through the Windows API
# (resource_probe.exe), and the program still extracts its archive. Bad
# input is refused with one message and leaves no file; the stub is never
# changed.
#
# usage: sfx_resources.sh MRVPACK.EXE MRVSTUB.EXE RESOURCE_PROBE.EXE OBJDUMP
set -u
PACK=$1 STUB=$2 PROBE=$3 OBJDUMP=$4
HERE=$(cd "$(dirname "$0")" && pwd)
MRV_ROOT=$(cd "$HERE/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
    MRV_OWN_DISPLAY=1 exec "$MRV_ROOT/scripts/with-display.sh" sh "$0" "$@"
fi
. "$MRV_ROOT/scripts/wine-env.sh"
mrv_wine_prefix || exit 1

WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-res-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { printf 'FAIL (resources): %s\n' "$*" >&2; exit 1; }
p() { printf 'Z:%s' "$1" | tr / '\\'; }

mkdir -p "$WORK/bin" "$WORK/setup" "$WORK/src/docs"
cp "$PACK" "$WORK/bin/mrvpack.exe"
cp "$STUB" "$WORK/bin/mrvstub.exe"
printf 'first file\n' > "$WORK/src/docs/one.txt"
head -c 50000 /dev/urandom > "$WORK/src/random.bin"
python3 "$HERE/make_icon.py" "$WORK/two.ico" 32:bmp:ff0000 64:png:0000ff || fail "no icon made"
stub_sum=$(sha256sum < "$WORK/bin/mrvstub.exe")
stub_size=$(stat -c %s "$WORK/bin/mrvstub.exe")
[ "${MRV_OWN_DISPLAY:-}" = 1 ] && wineserver -w

pack() { wine "$WORK/bin/mrvpack.exe" -q "$@"; }
pack --sfx --auto --dest '{DEFAULT}' --icon "$(p "$WORK/two.ico")" \
    --version-info 'FileDescription=Démo setup' --version-info 'ProductName=MARVOK demo' \
    --version-info 'CompanyName=Example SA' --version-info 'FileVersion=1.2.3.4' \
    --version-info 'ProductVersion=2.0 beta' --version-info 'LegalCopyright=(c) 2024 Example' \
    --version-info 'OriginalFilename=setup.exe' \
    "$(p "$WORK/setup/setup.exe")" "$(p "$WORK/src")" || fail "mrvpack exit code $?"
OUT=$WORK/setup/setup.exe
[ "$(sha256sum < "$WORK/bin/mrvstub.exe")" = "$stub_sum" ] || fail "the stub was changed"

# The same archive without the options, for the size change.
pack --sfx --auto --dest '{DEFAULT}' "$(p "$WORK/plain.exe")" "$(p "$WORK/src")" || fail "plain mrvpack"

# Headers as objdump reads them.
"$OBJDUMP" -x "$OUT" > "$WORK/dump" 2>&1 || fail "objdump -x failed: $(head -3 "$WORK/dump")"
field() { awk -v k="$1" '$1 == k { print $2; exit }' "$WORK/dump"; }
hex() { printf '%d' "0x$1"; }
file_align=$(hex "$(field FileAlignment)")
section_align=$(hex "$(field SectionAlignment)")
image_size=$(hex "$(field SizeOfImage)")
image_base=$(hex "$(field ImageBase)")
checksum=$(field CheckSum)
[ "$file_align" = 512 ] && [ "$section_align" = 4096 ] || fail "alignments $file_align/$section_align"
# Sections: name, size, VMA, file offset; the last one ends the image.
"$OBJDUMP" -h "$OUT" | awk '$1 ~ /^[0-9]+$/ { print $2, $3, $4, $6 }' > "$WORK/sections"
last_end=0
while read -r name size vma off; do
    size=$(hex "$size") rva=$(( $(hex "$vma") - image_base )) off=$(hex "$off")
    [ $((rva % section_align)) = 0 ] || fail "$name at RVA $rva is not section-aligned"
    [ $((off % file_align)) = 0 ] || fail "$name at file offset $off is not file-aligned"
    last_end=$((rva + size))
    [ "$name" = .rsrc ] && rsrc_rva=$rva rsrc_size=$size rsrc_off=$off
done < "$WORK/sections"
[ -n "${rsrc_rva:-}" ] || fail "no .rsrc section"
[ $image_size = $(( (last_end + section_align - 1) / section_align * section_align )) ] ||
    fail "SizeOfImage $image_size, the last section ends at $last_end"
set -- $(awk '$1 == "Entry" && $2 == "2" { print $3, $4 }' "$WORK/dump")
dir_rva=$(hex "$1") dir_size=$(hex "$2")
[ $dir_rva -ge $rsrc_rva ] && [ $((dir_rva + dir_size)) -le $((rsrc_rva + rsrc_size)) ] ||
    fail "resource directory $dir_rva+$dir_size outside .rsrc $rsrc_rva+$rsrc_size"
grep -q "Type Table" "$WORK/dump" || fail "objdump reads no resource directory"
# The checksum over the whole file, archive included, as ImageHlp computes it.
recomputed=$(python3 - "$OUT" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
length = len(data)
at = struct.unpack_from("<I", data, 0x3C)[0] + 24 + 64
data[at:at + 4] = bytes(4)
if length % 2:
    data.append(0)
total = 0
for (word,) in struct.iter_unpack("<H", data):
    total += word
    total = (total & 0xFFFF) + (total >> 16)
print("%08x" % (total + length))
PY
)
[ "$checksum" = "$recomputed" ] || fail "CheckSum $checksum, recomputed $recomputed"
echo "headers: .rsrc $rsrc_size bytes at $rsrc_off, SizeOfImage $image_size, CheckSum $checksum"

# Through the Windows API.
cp "$PROBE" "$WORK/bin/resource_probe.exe"
wine "$WORK/bin/resource_probe.exe" "$(p "$OUT")" \
    'string:FileDescription=Démo setup' 'string:ProductName=MARVOK demo' \
    'string:CompanyName=Example SA' 'string:FileVersion=1.2.3.4' 'string:ProductVersion=2.0 beta' \
    'string:LegalCopyright=(c) 2024 Example' 'string:OriginalFilename=setup.exe' \
    fixed:1.2.3.4:0.0.0.0 icon:32:FF0000 icon:64:0000FF shell:FF0000 checksum:set \
    > "$WORK/probe.log" 2>&1 || fail "probe: $(grep -v '^ok' "$WORK/probe.log")"
cat "$WORK/probe.log"

# The program still extracts its archive.
cd "$WORK/setup" || fail "no setup folder"
timeout 90 wine "$OUT" || fail "setup.exe exit code $? (124: it waited for an answer)"
diff -r "$WORK/src" "$WORK/setup/src" > "$WORK/diff" 2>&1 || fail "extracted tree differs: $(head -3 "$WORK/diff")"
cd "$WORK" || exit 1

# A program made without the options gets its checksum recomputed too.
wine "$WORK/bin/resource_probe.exe" "$(p "$WORK/plain.exe")" checksum:set > "$WORK/probe.log" 2>&1 ||
    fail "probe of the plain program: $(grep -v '^ok' "$WORK/probe.log")"
# A stub whose checksum is 0 claims none, and so does its program.
python3 -c "
import struct, sys
d = bytearray(open(sys.argv[1], 'rb').read())
at = struct.unpack_from('<I', d, 0x3C)[0] + 88
d[at:at + 4] = bytes(4)
open(sys.argv[2], 'wb').write(d)" "$WORK/bin/mrvstub.exe" "$WORK/bin/nosum.exe"
pack --stub "$(p "$WORK/bin/nosum.exe")" --version-info FileDescription=x \
    "$(p "$WORK/nosum-out.exe")" "$(p "$WORK/src")" || fail "mrvpack with a stub without checksum"
wine "$WORK/bin/resource_probe.exe" "$(p "$WORK/nosum-out.exe")" string:FileDescription=x checksum:zero \
    > "$WORK/probe.log" 2>&1 || fail "probe: $(grep -v '^ok' "$WORK/probe.log")"

# Refusals: one message, no file.
head -c 22 "$WORK/two.ico" > "$WORK/cut.ico"
# 256 pixels uncompressed: 270 KB, far past where the archive must start.
python3 "$HERE/make_icon.py" "$WORK/big.ico" 256:bmp:00ff00 || fail "no big icon made"
# A stub that carries a signature (its security entry set).
python3 -c "
import struct, sys
d = bytearray(open(sys.argv[1], 'rb').read())
optional = struct.unpack_from('<I', d, 0x3C)[0] + 24
at = optional + (96 if struct.unpack_from('<H', d, optional)[0] == 0x10B else 112) + 4 * 8
d[at:at + 8] = struct.pack('<II', len(d), 0x100)
open(sys.argv[2], 'wb').write(d)" "$WORK/bin/mrvstub.exe" "$WORK/bin/signed.exe"
refuse() {
    expected=$1 code=$2
    shift 2
    rm -f "$WORK/refused.exe"
    pack "$@" "$(p "$WORK/refused.exe")" "$(p "$WORK/src")" 2> "$WORK/refused.log"
    got=$?
    [ $got = "$code" ] || fail "exit code $got (expected $code) for: $* ($(cat "$WORK/refused.log"))"
    grep -q "$expected" "$WORK/refused.log" || fail "message for $*: $(cat "$WORK/refused.log")"
    [ "$(grep -c "mrvpack:" "$WORK/refused.log")" = 1 ] || fail "more than one message: $(cat "$WORK/refused.log")"
    [ ! -e "$WORK/refused.exe" ] || fail "a file was left after: $*"
    ls "$WORK" | grep -q 'refused.exe.tmp' && fail "a temporary file was left after: $*"
    # (printf: dash's echo would take the \t of Z:\tmp for a tab)
    printf 'refused (%s): %s\n' "$code" "$(head -1 "$WORK/refused.log")"
}
refuse "is not an icon file" 2 --sfx --icon "$(p "$WORK/bin/mrvstub.exe")"
refuse "ends inside it" 2 --sfx --icon "$(p "$WORK/cut.ico")"
refuse "cannot open the icon" 2 --sfx --icon "$(p "$WORK/missing.ico")"
refuse "would not find its archive" 2 --sfx --icon "$(p "$WORK/big.ico")"
refuse 'unknown key "Comments"' 7 --sfx --version-info Comments=x
refuse "has no '='" 7 --sfx --version-info FileDescription
refuse "need --sfx" 7 --version-info FileDescription=x
refuse "is signed" 2 --stub "$(p "$WORK/bin/signed.exe")" --icon "$(p "$WORK/two.ico")"

out_size=$(stat -c %s "$OUT") plain_size=$(stat -c %s "$WORK/plain.exe")
echo "stub $stub_size bytes; setup.exe $out_size bytes, $((out_size - plain_size)) more than without the options"
echo "PASS (resources)"

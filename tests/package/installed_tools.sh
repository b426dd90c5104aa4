#!/bin/sh
# The tools as a user gets them, not as the build tree holds them:
#   install BUILD   cmake --install of the package's native build into a
#                   prefix, which is then moved elsewhere (mrvpack must find
#                   its stub from where it runs, not from where it was put);
#   deb PACKAGE     the Debian package unpacked into a scratch root (dpkg -x),
#                   its control data and files checked as dpkg and lintian
#                   would look at them.
# In both, the installed mrvpack --sfx packs a folder and the installed mrvx
# extracts the program it made; then where the stub is looked for, case by
# case.
set -u
MODE=$1 INPUT=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-installed-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# Whether OUT begins with STUB: mrvpack writes the PE checksum of the whole
# program into the stub's header, so those four bytes are left out.
begins_with_stub() { # OUT STUB
    size=$(stat -c %s "$2")
    sum=$(( $(od -An -tu4 -j60 -N4 "$2" | tr -d ' ') + 88 ))
    cmp -s -n $sum "$1" "$2" && cmp -s -i $((sum + 4)) -n $((size - sum - 4)) "$1" "$2"
}
fail() { echo "FAIL (installed $MODE): $*" >&2; exit 1; }

case $MODE in
install)
    cmake --install "$INPUT" --prefix "$WORK/prefix" > "$WORK/install.log" 2>&1 ||
        fail "cmake --install: $(tail -5 "$WORK/install.log")"
    mv "$WORK/prefix" "$WORK/moved"
    ROOT=$WORK/moved
    ;;
deb)
    dpkg-deb -x "$INPUT" "$WORK/root" || fail "dpkg-deb -x"
    ROOT=$WORK/root/usr
    mkdir -p "$WORK/control"
    dpkg-deb -e "$INPUT" "$WORK/control" || fail "dpkg-deb -e"
    field() { sed -n "s/^$1: //p" "$WORK/control/control"; }
    [ "$(field Package)" = marvok ] || fail "Package: $(field Package)"
    [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
    # The programs are linked against the C and C++ libraries: the package
    # must say so, or dpkg installs it where they may be missing.
    for library in libc6 libstdc++6 libgcc-s1; do
        field Depends | grep -q "$library" || fail "Depends lacks $library: $(field Depends)"
    done
    [ -n "$(field Section)" ] && [ -n "$(field Maintainer)" ] || fail "no Section or Maintainer"
    [ "$(sed -n '/^Description:/,$p' "$WORK/control/control" | wc -l)" -ge 2 ] ||
        fail "no long description"
    (cd "$WORK/root" && md5sum --quiet -c "$WORK/control/md5sums") || fail "md5sums do not match"
    [ "$(wc -l < "$WORK/control/md5sums")" = "$(find "$WORK/root" -type f | wc -l)" ] ||
        fail "md5sums does not list every file"
    # Owners, modes and the Debian documentation files.
    dpkg-deb -c "$INPUT" > "$WORK/contents"
    bad=$(awk '$2 != "root/root"' "$WORK/contents")
    [ -z "$bad" ] || fail "not owned by root: $bad"
    bad=$(awk '/^-/ && !(($1 == "-rwxr-xr-x" && $6 ~ /usr\/bin\//) || ($1 == "-rw-r--r--" && $6 !~ /usr\/bin\//))' "$WORK/contents")
    [ -z "$bad" ] || fail "unexpected modes: $bad"
    for f in copyright changelog.Debian.gz; do
        [ -f "$ROOT/share/doc/marvok/$f" ] || fail "no /usr/share/doc/marvok/$f"
    done
    for page in mrvpack mrvx; do
        gzip -t "$ROOT/share/man/man1/$page.1.gz" || fail "man page $page is not gzip"
        # What lintian asks of man pages: man formats them without a warning.
        if command -v man >/dev/null 2>&1; then
            warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
                man --warnings -E UTF-8 -l -Tutf8 -Z "$ROOT/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
            [ -z "$warnings" ] || fail "man page $page: $warnings"
        fi
    done
    for tool in mrvpack mrvx; do
        readelf -S "$ROOT/bin/$tool" | grep -Eq '\.(symtab|debug_info)' && fail "$tool is not stripped"
        readelf -d "$ROOT/bin/$tool" | grep -Eq 'RPATH|RUNPATH' && fail "$tool has a run path"
    done
    ;;
*)
    fail "unknown mode"
    ;;
esac

for f in bin/mrvpack bin/mrvx share/marvok/mrvstub.exe share/marvok/mrvstub-x86_64.exe \
         share/doc/marvok/README.md share/doc/marvok/docs/tools.md \
         share/man/man1/mrvpack.1.gz share/man/man1/mrvx.1.gz; do
    [ -f "$ROOT/$f" ] || fail "$f is not installed"
done
"$ROOT/bin/mrvpack" --version | grep -Eq '^mrvpack [0-9]+\.[0-9]+\.[0-9]+$' || fail "mrvpack --version"
[ "$("$ROOT/bin/mrvx" --version | cut -d' ' -f2)" = "$("$ROOT/bin/mrvpack" --version | cut -d' ' -f2)" ] ||
    fail "mrvx and mrvpack tell different versions"
# The stub carries the same version in its version information.
version=$("$ROOT/bin/mrvpack" --version | cut -d' ' -f2)
for stub in mrvstub.exe mrvstub-x86_64.exe; do
    for key in FileVersion ProductVersion; do
        [ "$(strings -el "$ROOT/share/marvok/$stub" | awk -v k=$key 'found { print; exit } $0 == k { found = 1 }')" = "$version" ] ||
            fail "$stub: no $key $version"
    done
done
i686_machine=$(od -An -tx2 -j "$(od -An -tu4 -j60 -N4 "$ROOT/share/marvok/mrvstub.exe" | tr -d ' ')" \
               -N6 "$ROOT/share/marvok/mrvstub.exe" | awk '{print $3}')
[ "$i686_machine" = 014c ] || fail "share/marvok/mrvstub.exe is not an i686 program ($i686_machine)"

# A folder with a subfolder, a blank in a name and bytes of every value.
SRC=$WORK/app
mkdir -p "$SRC/lib/data"
printf 'start\r\n' > "$SRC/start.bat"
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)) * 64)' > "$SRC/lib/data/all bytes.bin"
printf 'a note\n' > "$SRC/lib/readme.txt"

cd "$WORK" || exit 1
"$ROOT/bin/mrvpack" -q --sfx setup.exe app/ > pack.log 2>&1 || fail "mrvpack --sfx exit $?: $(cat pack.log)"
begins_with_stub setup.exe "$ROOT/share/marvok/mrvstub.exe" ||
    fail "setup.exe does not begin with the installed stub"
"$ROOT/bin/mrvx" x -q -o out setup.exe > x.log 2>&1 || fail "mrvx x exit $?: $(cat x.log)"
diff -r "$SRC" out > diff.log 2>&1 || fail "extracted tree differs: $(head -5 diff.log)"

# Where the stub is taken from: beside mrvpack first, then the share folder;
# with neither, exit 2 and both places named.
STUB=$ROOT/share/marvok/mrvstub.exe
OTHER=$ROOT/share/marvok/mrvstub-x86_64.exe
cp "$STUB" "$WORK/stub.keep"
while read -r beside shared expect; do
    rm -f "$ROOT/bin/mrvstub.exe" "$STUB" setup.exe
    [ "$beside" = x86_64 ] && cp "$OTHER" "$ROOT/bin/mrvstub.exe"
    [ "$shared" = i686 ] && cp "$WORK/stub.keep" "$STUB"
    "$ROOT/bin/mrvpack" -q --sfx setup.exe app/ > pack.log 2>&1
    code=$?
    case $expect in
    missing)
        [ $code = 2 ] || fail "no stub anywhere: exit $code"
        for place in "$ROOT/bin/mrvstub.exe" "$ROOT/bin/../share/marvok/mrvstub.exe"; do
            grep -qF "$place" pack.log || fail "the error does not name $place: $(cat pack.log)"
        done
        ;;
    *)
        [ $code = 0 ] || fail "stub beside=$beside shared=$shared: exit $code: $(cat pack.log)"
        [ "$expect" = i686 ] && want=$WORK/stub.keep || want=$OTHER
        begins_with_stub setup.exe "$want" ||
            fail "stub beside=$beside shared=$shared: not the $expect stub"
        ;;
    esac
done <<'CASES'
none   i686 i686
x86_64 i686 x86_64
x86_64 none x86_64
none   none missing
CASES
echo "PASS (installed $MODE)"

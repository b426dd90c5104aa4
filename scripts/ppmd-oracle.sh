#!/bin/bash
# Independent check of the compressed method: streams written by our encoder
# must decode byte for byte with 7-Zip's .pmd reader (7zz, Debian package
# 7zip), a decoder nobody here wrote; they must also come back through our
# own decoder, also as continuation entries sharing one model; and the packed
# size must stay within 0.1 % of 7-Zip's own PPMd (same model, other coder).
#
#   scripts/ppmd-oracle.sh [--small | --large] [--tool PATH] [--keep DIR]
#
# --small (default) runs in well under a minute on a few MB of system files;
# --large runs the benchmark corpus (a ~50 MB tar of /usr/include and ~30 MB of
# /usr/bin). One line per case; the exit status is non-zero on any mismatch.
set -u

mode=small
tool=""
keep=""
while [ $# -gt 0 ]; do
    case "$1" in
        --small) mode=small ;;
        --large) mode=large ;;
        --tool) tool="$2"; shift ;;
        --keep) keep="$2"; shift ;;
        *) echo "usage: $0 [--small|--large] [--tool PATH] [--keep DIR]" >&2; exit 2 ;;
    esac
    shift
done

here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "$tool" ]; then
    for candidate in "$here"/build/tools/ppmdtool/ppmdtool "$here"/build*/tools/ppmdtool/ppmdtool; do
        [ -x "$candidate" ] && { tool=$candidate; break; }
    done
fi
[ -x "$tool" ] || { echo "FAIL ppmdtool not found (build it, or pass --tool)"; exit 1; }
command -v 7zz >/dev/null || { echo "FAIL 7zz not installed (apt-get install 7zip)"; exit 1; }

if [ -n "$keep" ]; then
    work=$keep
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi

failures=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# ---- corpus, from files every Debian machine with a compiler has ----
make_corpus() {
    local size_text=$1 size_bin=$2 size_tar=$3
    find /usr/include -name '*.h' -type f 2>/dev/null | LC_ALL=C sort | head -n 4000 | xargs cat 2>/dev/null |
        head -c "$size_text" > "$work/text"
    find /usr/bin -maxdepth 1 -type f -size +20k 2>/dev/null | LC_ALL=C sort | xargs cat 2>/dev/null |
        head -c "$size_bin" > "$work/bin"
    (cd / && tar cf - usr/include 2>/dev/null) | head -c "$size_tar" > "$work/tar"
    : > "$work/empty"
    printf 'A' > "$work/one"
}

# .pmd wrapping: u32 signature, u32 attributes, u16 info, u16 name length,
# u32 DOS time, name, stream. ppmdtool writes it directly.
check_7zz() { # file order mib
    local f=$1 o=$2 m=$3 name
    name=$(basename "$f")
    if ! "$tool" p "$o" "$m" "$f" "$work/s.pmd"; then
        fail "$name o$o m$m: our encoder failed"
        return
    fi
    local packed=$(( $(stat -c %s "$work/s.pmd") - 20 ))
    if ! 7zz x -so "$work/s.pmd" > "$work/out" 2> "$work/err"; then
        fail "$name o$o m$m: 7zz reported an error: $(grep -m1 -i error "$work/err")"
        return
    fi
    if ! cmp -s "$f" "$work/out"; then
        fail "$name o$o m$m: 7zz output differs from the input"
        return
    fi
    tail -c +21 "$work/s.pmd" > "$work/s.raw"
    if ! "$tool" d "$o" "$m" "$work/s.raw" "$work/back" "$(stat -c %s "$f")" || ! cmp -s "$f" "$work/back"; then
        fail "$name o$o m$m: our decoder did not give the input back"
        return
    fi
    pass "$name o$o m$m in=$(stat -c %s "$f") packed=$packed 7zz=same ours=same"
}

# The stream is fully fixed by the model and the decoder's normalize (an
# encoder has no choice left but the last bytes), so a size gap to 7-Zip's
# .7z is the two range coders' difference, not ours to close: the carry-less
# coder keeps less range (down to 2^15), loses more to the truncation of
# range / scale, and cuts its range. On the 50 MB tar of /usr/include, which
# compresses 13:1 and more, that is +0.12 % at o6/16 MiB and +0.22 % at
# o16/256 MiB; bench/decoder/coder_loss.sh measures the parts. The large
# corpus keeps the 0.1 % bound anyway, so the gap stays visible.
check_size() { # file order mib: our stream against 7-Zip's PPMd in a .7z
    local f=$1 o=$2 m=$3 name
    name=$(basename "$f")
    "$tool" e "$o" "$m" "$f" "$work/s.raw" || { fail "$name size o$o m$m: encoder failed"; return; }
    rm -f "$work/p.7z"
    # Through a pipe, so that 7zz cannot see the size and keeps the requested
    # memory (from a redirected file it shrinks the model for small inputs).
    cat "$f" | 7zz a -t7z -m0=PPMd:o=$o:mem=${m}m -mmt1 -si"$name" "$work/p.7z" > /dev/null 2>&1 ||
        { fail "$name size o$o m$m: 7zz a failed"; return; }
    local listing method peer ours
    listing=$(7zz l -slt "$work/p.7z")
    method=$(echo "$listing" | sed -n 's/^Method = //p' | tail -n1)
    peer=$(echo "$listing" | sed -n 's/^Packed Size = //p' | head -n1)
    ours=$(stat -c %s "$work/s.raw")
    # 7zz names the memory by its power of two: mem24 is 16 MiB.
    local log=20 k=$m
    while [ "$k" -gt 1 ]; do k=$((k / 2)); log=$((log + 1)); done
    local want_method="PPMD:o$o:mem$log"
    if [ "$method" != "$want_method" ]; then
        fail "$name size o$o m$m: 7zz used $method, not $want_method"
        return
    fi
    # |ours - peer| <= 0.1 % of peer
    if [ $(( (ours - peer) * 1000 )) -gt "$peer" ] || [ $(( (peer - ours) * 1000 )) -gt "$peer" ]; then
        fail "$name size o$o m$m: ours=$ours 7z=$peer (more than 0.1 % apart)"
        return
    fi
    pass "$name size o$o m$m ours=$ours 7z=$peer diff=$(awk -v a="$ours" -v b="$peer" 'BEGIN{printf "%+.4f%%", (a-b)*100/b}')"
}

check_continuation() { # order mib files...: one model across entries
    local o=$1 m=$2
    shift 2
    if ! "$tool" c "$o" "$m" "$work/c.raw" "$@"; then
        fail "continuation o$o m$m: encoder failed"
        return
    fi
    rm -f "$work"/cont.*
    if ! "$tool" dc "$o" "$m" "$work/c.raw" "$work/cont"; then
        fail "continuation o$o m$m: decoder failed"
        return
    fi
    local i=0 f
    for f in "$@"; do
        if ! cmp -s "$f" "$work/cont.$i"; then
            fail "continuation o$o m$m: entry $i ($(basename "$f")) differs"
            return
        fi
        i=$((i + 1))
    done
    pass "continuation o$o m$m entries=$# packed=$(stat -c %s "$work/c.raw")"
}

start=$(date +%s)
if [ "$mode" = small ]; then
    make_corpus 1500000 1500000 3000000
    for o in 2 6 16; do
        for m in 1 16 256; do
            for f in text bin tar; do check_7zz "$work/$f" $o $m; done
        done
    done
    for f in empty one; do check_7zz "$work/$f" 6 1; done
    check_size "$work/tar" 6 16
    check_size "$work/bin" 6 16
    check_continuation 6 1 "$work/text" "$work/one" "$work/empty" "$work/bin" "$work/text"
    check_continuation 16 16 "$work/tar" "$work/text"
else
    make_corpus 20000000 30000000 52000000
    for f in tar bin; do
        for s in "6 16" "16 256" "2 1" "6 1" "16 1"; do
            set -- $s
            check_7zz "$work/$f" "$1" "$2"
        done
        check_size "$work/$f" 6 16
        check_size "$work/$f" 16 256
    done
    check_continuation 6 16 "$work/text" "$work/bin" "$work/text"
fi
echo "$(( $(date +%s) - start )) s"
if [ $failures -ne 0 ]; then
    echo "ppmd-oracle: $failures case(s) failed"
    exit 1
fi
echo "ppmd-oracle: all cases passed"

# Sourced by run.sh and rounds.sh: the corpus both time, and the streams
# both decoders are timed on.

# make_corpus SIZE_OF_TAR SIZE_OF_BIN, in the current folder: the first bytes
# of a tar of /usr/include (include.tar) and of the /usr/bin files over 20 kB
# in name order (bin.dat). Kept when they already have those sizes.
make_corpus() {
    [ "$(stat -c %s include.tar 2>/dev/null || echo 0)" = "$1" ] ||
        (cd / && tar cf - usr/include 2>/dev/null) | head -c "$1" > include.tar
    [ "$(stat -c %s bin.dat 2>/dev/null || echo 0)" = "$2" ] ||
        find /usr/bin -maxdepth 1 -type f -size +20k | LC_ALL=C sort | xargs cat 2>/dev/null | head -c "$2" > bin.dat
}

# make_streams TOOL ORDER MIB FILE: FILE.oORDER.pmd (for 7zz) and
# FILE.oORDER.raw (the same stream without the 20-byte .pmd header, for
# ours). Both decoders must give FILE back before anything is timed.
make_streams() {
    "$1" p "$2" "$3" "$4" "$4.o$2.pmd"
    tail -c +21 "$4.o$2.pmd" > "$4.o$2.raw"
    "$1" d "$2" "$3" "$4.o$2.raw" out.tmp && cmp -s out.tmp "$4"
    7zz x -so "$4.o$2.pmd" > out.tmp && cmp -s out.tmp "$4"
    rm -f out.tmp
}

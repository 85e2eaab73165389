#!/bin/bash
# Times the conversion driver against a plain copy of the same file (and
# ffmpeg's and sox's channel mix doing the same karaoke, when installed) on
# generated 16-bit stereo 44.1 kHz files, with the peak memory of each. The
# cases: hq 0 and hq 1 (maximised), 8-bit output, the rate halved, a 16-bit
# 22.05 kHz input raised to 44.1 kHz, and an 8-bit stereo 22.05 kHz input of
# the same size raised to 16-bit 44.1 kHz (4 output bytes per input byte,
# set against a copy of a file of its output's size); then the processing
# window itself, offscreen, against the driver on the same conversion.
#
#   bench/run-bench.sh [BUILD_DIR] [SIZE_MB ...]     (default: build 300)
#
# Each case runs $BENCH_RUNS times (default 5), writing its output over the
# previous one (as a run replacing its outputs does); the median time is
# reported and set against the reference's median, and the peak memory of
# one more run. The input is generated, then dropped from the page cache and
# read back once, so that it is cached the way a file read from disk is (a
# file just written in small pieces is cached in small pages, which every
# reader, cp included, walks more slowly). The files are written to a new
# folder in $BENCH_DIR (default: the temporary folder), removed afterwards.
#
# One more case walks a file of 4 194 304 empty chunks (32 MiB) before a
# small "data" chunk: the time of the chunk walk itself, which reads such a
# file a block at a time.
set -eu

build=${1:-build}
[ $# -gt 0 ] && shift
sizes=${*:-300}
convert="$build/sonvarik-convert"
window="$build/sonvarik-window-convert"
[ -x "$convert" ] || { echo "no $convert: build first" >&2; exit 1; }
# A folder of our own inside $BENCH_DIR, so that removing it at the end
# touches nothing else there.
work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/sonvarik-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

le32() { # little-endian 32-bit value as printf escapes
    printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255))
}

make_wave() { # path data_bytes [bits rate]: stereo PCM, 16-bit 44100 by default
    bits=${3:-16}
    rate=${4:-44100}
    align=$((bits / 4))
    {
        printf "RIFF$(le32 $(($2 + 36)))WAVEfmt "
        printf "$(le32 16)\001\000\002\000$(le32 $rate)$(le32 $((rate * align)))\\$(printf '%03o' $align)\000"
        printf "\\$(printf '%03o' $bits)\000data$(le32 "$2")"
        head -c "$2" /dev/urandom
    } >"$1"
}

have_time=0
[ -x /usr/bin/time ] && have_time=1
have_ffmpeg=0
command -v ffmpeg >/dev/null 2>&1 && have_ffmpeg=1
have_sox=0
command -v sox >/dev/null 2>&1 && have_sox=1

runs=${BENCH_RUNS:-5}

# Runs a command $runs times; prints "best_seconds median_seconds peak_kib".
# The times come from bash's own clock around the command alone; the peak
# memory from one more run under time(1), when it is there.
measure() {
    local best="" secs kib=0 TIMEFORMAT=%R
    : >"$work/all.txt"
    rm -f "$work/out.wav"
    for _ in $(seq "$runs"); do
        secs=$({ time "$@" >/dev/null 2>&1; } 2>&1)
        if [ -z "$best" ] || [ "$(echo "$secs < $best" | bc)" = 1 ]; then best=$secs; fi
        echo "$secs" >>"$work/all.txt"
    done
    if [ $have_time = 1 ]; then
        /usr/bin/time -f '%M' -o "$work/time.txt" "$@" >/dev/null 2>&1
        read -r kib <"$work/time.txt"
    fi
    echo "$best $(sort -n "$work/all.txt" | sed -n "$(((runs + 1) / 2))p") $kib"
}

# Runs a command $runs times; prints the median of the seconds it reports
# itself (the last "N s" on its output): the conversion alone, without the
# start of the process, for the window against the driver.
inner() {
    rm -f "$work/out.wav"
    : >"$work/inner.txt"
    for _ in $(seq "$runs"); do
        "$@" 2>/dev/null | grep -o '[0-9.]* s' | tail -1 | cut -d' ' -f1 >>"$work/inner.txt"
    done
    sort -n "$work/inner.txt" | sed -n "$(((runs + 1) / 2))p"
}

# Drops a file from the page cache and reads it back through read-ahead.
recache() {
    dd if="$1" iflag=nocache count=0 status=none 2>/dev/null || true
    cat "$1" >/dev/null
}

# size, case, then measure's output, the reference's median and its name.
row() {
    printf '%-8s %-9s %8s %8s %10s %8.2f  x %s\n' "$1" "$2" "$3" "$4" "$5" "$(echo "$4 / $6" | bc -l)" "$7"
}

make_chunks() { # path: 2^22 empty "JUNK" chunks between the format chunk and 4000 data bytes
    local chunks="$work/chunks.bin" twice="$work/chunks2.bin"
    printf 'JUNK\000\000\000\000' >"$chunks"
    for _ in $(seq 22); do cat "$chunks" "$chunks" >"$twice"; mv "$twice" "$chunks"; done
    {
        printf "RIFF$(le32 0)WAVEfmt "
        printf "$(le32 16)\001\000\002\000$(le32 44100)$(le32 176400)\004\000\020\000"
        cat "$chunks"
        printf "data$(le32 4000)"
        head -c 4000 /dev/zero
    } >"$1"
    rm -f "$chunks"
}

printf '%-8s %-9s %8s %8s %10s %8s\n' size case best median "peak KiB" "ratio"
for mb in $sizes; do
    bytes=$((mb * 1000000 / 4 * 4))
    in="$work/in.wav"
    make_wave "$in" $bytes
    sync
    recache "$in"
    set -- $(measure cp "$in" "$work/out.wav"); cp_m=$2
    row "${mb}MB" cp "$1" "$2" "$3" "$cp_m" cp
    for hq in 0 1; do
        set -- $(measure "$convert" "$in" "$work/out.wav" --hq $hq)
        row "${mb}MB" "hq $hq" "$1" "$2" "$3" "$cp_m" cp
        eval "conv_hq$hq=$2"
    done
    set -- $(measure "$convert" "$in" "$work/out.wav" --hq 0 --bits 8)
    row "${mb}MB" "8-bit" "$1" "$2" "$3" "$cp_m" cp
    set -- $(measure "$convert" "$in" "$work/out.wav" --hq 0 --rate 22050)
    row "${mb}MB" "x1/2" "$1" "$2" "$3" "$cp_m" cp
    if [ -x "$window" ]; then
        # The conversion inside each process, as both report it: the
        # window's includes its bar, events and position store.
        for hq in 0 1; do
            set -- $(XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen measure "$window" "$in" "$work/out.wav" --hq $hq)
            conv=$(inner "$convert" "$in" "$work/out.wav" --hq $hq)
            win=$(XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen inner "$window" "$in" "$work/out.wav" --hq $hq)
            row "${mb}MB" "window $hq" "-" "$win" "$3" "$conv" "driver hq $hq, inside the process"
        done
    fi
    if [ $have_ffmpeg = 1 ]; then
        set -- $(measure ffmpeg -nostdin -y -loglevel error -i "$in" \
            -af 'pan=stereo|c0=0.5*c0-0.5*c1|c1=0.5*c0-0.5*c1' -c:a pcm_s16le "$work/out.wav")
        row "${mb}MB" ffmpeg "$1" "$2" "$3" "$conv_hq0" "hq 0"
    else
        echo "ffmpeg not installed: skipped"
    fi
    if [ $have_sox = 1 ]; then
        set -- $(measure sox "$in" "$work/out.wav" remix 1v0.5,2v-0.5 1v0.5,2v-0.5)
        row "${mb}MB" sox "$1" "$2" "$3" "$conv_hq0" "hq 0"
    else
        echo "sox not installed: skipped"
    fi
    rm -f "$in"
    make_wave "$work/in22.wav" $bytes 16 22050
    sync
    recache "$work/in22.wav"
    set -- $(measure "$convert" "$work/in22.wav" "$work/out.wav" --hq 0 --rate 44100)
    row "${mb}MB" "x2" "$1" "$2" "$3" "$cp_m" cp
    rm -f "$work/in22.wav"
    # A copy of a file of the raised output's size is the reference here.
    make_wave "$work/big.wav" $((bytes * 4))
    sync
    recache "$work/big.wav"
    set -- $(measure cp "$work/big.wav" "$work/out.wav"); cp4_m=$2
    row "${mb}MB" "cp 4x" "$1" "$2" "$3" "$cp4_m" "cp 4x"
    rm -f "$work/big.wav" "$work/out.wav"
    make_wave "$work/in8.wav" $bytes 8 22050
    sync
    recache "$work/in8.wav"
    set -- $(measure "$convert" "$work/in8.wav" "$work/out.wav" --hq 0 --rate 44100)
    row "${mb}MB" "8in x2" "$1" "$2" "$3" "$cp4_m" "cp 4x"
    rm -f "$work/in8.wav" "$work/out.wav"
done

# The walk over many chunks, beside the copy of the same file.
make_chunks "$work/chunks.wav"
sync
recache "$work/chunks.wav"
set -- $(measure cp "$work/chunks.wav" "$work/out.wav"); cp_m=$2
row "32MiB" cp "$1" "$2" "$3" "$cp_m" cp
set -- $(measure "$convert" "$work/chunks.wav" "$work/out.wav" --hq 0)
row "32MiB" chunks "$1" "$2" "$3" "$cp_m" cp
rm -f "$work/chunks.wav" "$work/out.wav"

#!/bin/bash
# Times the conversion driver against a plain copy of the same file (and
# ffmpeg's and sox's channel mix doing the same karaoke, when installed:
# `apt-get install ffmpeg sox`) on generated 16-bit stereo 44.1 kHz files,
# with the peak memory of each.
#
#   bench/run-bench.sh [BUILD_DIR] [SIZE_MB ...]     (default: build 300)
#
# The cases, in groups that share their input:
# - random samples (full scale, so the maximisation has nothing to gain):
#   cp, hq 0, hq 1 (maximised), 8-bit output, the rate halved, ffmpeg, sox;
# - music-like samples, two tones at half scale (so that hq 1 has a gain to
#   apply): cp, hq 0, hq 1;
# - a 16-bit 22.05 kHz input raised to 44.1 kHz, against a copy of it;
# - an 8-bit stereo 22.05 kHz input of the same size raised to 16-bit
#   44.1 kHz (4 output bytes per input byte), against a copy of a file of
#   its output's size;
# - the processing window itself, offscreen, against the driver on the same
#   conversion, each as it reports the conversion inside its process;
# - a file of 4 194 304 empty chunks (32 MiB) before a small "data" chunk:
#   the time of the chunk walk, which reads such a file a block at a time.
#
# Every run of every case writes a new output: the output is removed before
# the run, outside the timing. The cases of a group run interleaved, round
# by round (cp, hq 0, hq 1, ..., then again), $BENCH_RUNS rounds (default
# 7), so that a busy moment of the machine falls on all of them alike. Each
# row gives the median, the spread (fastest - slowest), the median processor
# time (user and system: on a busy machine it moves less than the clock),
# the peak memory of one more run, and the median against its reference's
# median; the load
# average is printed before and after every group, since the figures of a
# busy machine are not those of an idle one.
#
# The input is generated, then dropped from the page cache and read back
# once, so that it is cached the way a file read from disk is (a file just
# written in small pieces is cached in small pages, which every reader, cp
# included, walks more slowly). The files are written to a new folder in
# $BENCH_DIR (default: the temporary folder), removed afterwards.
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
out="$work/out.wav"

le32() { # little-endian 32-bit value as printf escapes
    printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255))
}

# One second of two tones at half scale, 16-bit stereo 44.1 kHz: 441 Hz on
# the left, 630 Hz on the right (whole periods, so seconds join smoothly).
tone_second() {
    perl -e 'my $pi = 4 * atan2(1, 1);
             print pack("s<s<", int(16383 * sin(2 * $pi * 441 * $_ / 44100)),
                                int(16383 * sin(2 * $pi * 630 * $_ / 44100))) for 0 .. 44099;'
}

# The tones repeated to at least $1 bytes, written to $2.
make_tones() {
    tone_second >"$2"
    while [ "$(stat -c %s "$2")" -lt "$1" ]; do
        cat "$2" "$2" >"$2.twice"
        mv "$2.twice" "$2"
    done
}

make_wave() { # path data_bytes [bits rate [samples_file]]: stereo PCM, 16-bit 44100 by default, random samples
    local bits=${3:-16} rate=${4:-44100} source=${5:-/dev/urandom}
    local align=$((bits / 4))
    {
        printf "RIFF$(le32 $(($2 + 36)))WAVEfmt "
        printf "$(le32 16)\001\000\002\000$(le32 $rate)$(le32 $((rate * align)))\\$(printf '%03o' $align)\000"
        printf "\\$(printf '%03o' $bits)\000data$(le32 "$2")"
        head -c "$2" "$source"
    } >"$1"
    sync
    recache "$1"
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
    sync
    recache "$1"
}

# Drops a file from the page cache and reads it back through read-ahead.
recache() {
    dd if="$1" iflag=nocache count=0 status=none 2>/dev/null || true
    cat "$1" >/dev/null
}

have_time=0
[ -x /usr/bin/time ] && have_time=1
have_ffmpeg=0
command -v ffmpeg >/dev/null 2>&1 && have_ffmpeg=1
have_sox=0
command -v sox >/dev/null 2>&1 && have_sox=1

rounds=${BENCH_RUNS:-7}

load() { cut -d' ' -f1-3 /proc/loadavg; }

# The rows of the current group: a name, the name of the reference row its
# median is set against, how it is timed ("wall": the clock around the
# whole process; "inner": the last "N s" the process prints itself, the
# conversion without the start of the process) and the command (words
# quoted for eval).
names=()
refs=()
kinds=()
commands=()

add_row() { # name reference kind command...
    names+=("$1")
    refs+=("$2")
    kinds+=("$3")
    shift 3
    local quoted
    printf -v quoted '%q ' "$@"
    commands+=("$quoted")
}

# One timed run of row $1: the output removed first, outside the timing.
# Appends the seconds to times.$1 and, for a whole process, its processor
# seconds (user and system) to cpu.$1.
run_once() {
    local TIMEFORMAT='%R %U %S' real user sys
    rm -f "$out"
    if [ "${kinds[$1]}" = inner ]; then
        eval "${commands[$1]}" 2>/dev/null | grep -o '[0-9.]* s' | tail -1 | cut -d' ' -f1 >>"$work/times.$1"
    else
        read -r real user sys < <({ time eval "${commands[$1]}" >/dev/null 2>&1; } 2>&1)
        echo "$real" >>"$work/times.$1"
        echo "$user + $sys" | bc >>"$work/cpu.$1"
    fi
}

# Runs the rows of the group round by round and prints one line each, then
# forgets them. $1 names the group (the input's size and kind).
run_group() {
    local group=$1 i r n=${#names[@]} kib median cpu
    local -A medians
    for i in $(seq 0 $((n - 1))); do : >"$work/times.$i"; : >"$work/cpu.$i"; done
    echo "load average before $group: $(load)"
    for r in $(seq "$rounds"); do
        for i in $(seq 0 $((n - 1))); do
            run_once "$i"
        done
    done
    local after
    after=$(load)
    for i in $(seq 0 $((n - 1))); do
        sort -n "$work/times.$i" -o "$work/times.$i"
        sort -n "$work/cpu.$i" -o "$work/cpu.$i"
        medians[${names[$i]}]=$(sed -n "$(((rounds + 1) / 2))p" "$work/times.$i")
    done
    for i in $(seq 0 $((n - 1))); do
        kib=-
        if [ $have_time = 1 ] && [ "${kinds[$i]}" = wall ]; then
            rm -f "$out"
            eval "/usr/bin/time -f %M -o $(printf '%q' "$work/time.txt") ${commands[$i]}" >/dev/null 2>&1 || true
            read -r kib <"$work/time.txt" || kib=-
        fi
        median=${medians[${names[$i]}]}
        cpu=$(sed -n "$(((rounds + 1) / 2))p" "$work/cpu.$i")
        [ -n "$cpu" ] && cpu=$(LC_ALL=C printf '%.3f' "$cpu")
        printf '%-14s %-10s %8s %17s %7s %9s %8.2f  x %s\n' "$group" "${names[$i]}" "$median" \
            "$(head -1 "$work/times.$i")-$(tail -1 "$work/times.$i")" "${cpu:--}" "$kib" \
            "$(echo "$median / ${medians[${refs[$i]}]}" | bc -l)" "${refs[$i]}"
    done
    echo "load average after $group: $after"
    rm -f "$out" "$work"/times.* "$work"/cpu.*
    names=()
    refs=()
    kinds=()
    commands=()
}

printf 'seconds: median and spread (fastest-slowest) of %d interleaved rounds; cpu: median user + system seconds\n' "$rounds"
printf '%-14s %-10s %8s %17s %7s %9s %8s\n' input case median spread cpu "peak KiB" ratio
for mb in $sizes; do
    bytes=$((mb * 1000000 / 4 * 4))

    in="$work/random.wav"
    make_wave "$in" $bytes
    add_row cp cp wall cp "$in" "$out"
    add_row "hq 0" cp wall "$convert" "$in" "$out" --hq 0
    add_row "hq 1" cp wall "$convert" "$in" "$out" --hq 1
    add_row 8-bit cp wall "$convert" "$in" "$out" --hq 0 --bits 8
    add_row x1/2 cp wall "$convert" "$in" "$out" --hq 0 --rate 22050
    if [ $have_ffmpeg = 1 ]; then
        add_row ffmpeg "hq 0" wall ffmpeg -nostdin -y -loglevel error -i "$in" \
            -af 'pan=stereo|c0=0.5*c0-0.5*c1|c1=0.5*c0-0.5*c1' -c:a pcm_s16le "$out"
    fi
    if [ $have_sox = 1 ]; then
        add_row sox "hq 0" wall sox "$in" "$out" remix 1v0.5,2v-0.5 1v0.5,2v-0.5
    fi
    run_group "${mb}MB random"
    [ $have_ffmpeg = 1 ] || echo "ffmpeg not installed: skipped (apt-get install ffmpeg)"
    [ $have_sox = 1 ] || echo "sox not installed: skipped (apt-get install sox)"

    if [ -x "$window" ]; then
        # The conversion inside each process, as both report it: the
        # window's includes its bar, events and position store.
        for hq in 0 1; do
            add_row "driver $hq" "driver $hq" inner "$convert" "$in" "$out" --hq $hq
            add_row "window $hq" "driver $hq" inner env XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen \
                "$window" "$in" "$out" --hq $hq
        done
        run_group "${mb}MB inside"
    fi
    rm -f "$in"

    tones="$work/tones.bin"
    make_tones $bytes "$tones"
    in="$work/tones.wav"
    make_wave "$in" $bytes 16 44100 "$tones"
    rm -f "$tones"
    add_row cp cp wall cp "$in" "$out"
    add_row "hq 0" cp wall "$convert" "$in" "$out" --hq 0
    add_row "hq 1" cp wall "$convert" "$in" "$out" --hq 1
    run_group "${mb}MB tones"
    rm -f "$in"

    in="$work/in22.wav"
    make_wave "$in" $bytes 16 22050
    add_row cp cp wall cp "$in" "$out"
    add_row x2 cp wall "$convert" "$in" "$out" --hq 0 --rate 44100
    run_group "${mb}MB 22k"
    rm -f "$in"

    # A copy of a file of the raised output's size is the reference here.
    big="$work/big.wav"
    in="$work/in8.wav"
    make_wave "$big" $((bytes * 4))
    make_wave "$in" $bytes 8 22050
    add_row "cp 4x" "cp 4x" wall cp "$big" "$out"
    add_row "8in x2" "cp 4x" wall "$convert" "$in" "$out" --hq 0 --rate 44100
    run_group "${mb}MB 8-bit"
    rm -f "$big" "$in"
done

# The walk over many chunks, beside the copy of the same file.
make_chunks "$work/chunks.wav"
add_row cp cp wall cp "$work/chunks.wav" "$out"
add_row chunks cp wall "$convert" "$work/chunks.wav" "$out" --hq 0
run_group "32MiB chunks"

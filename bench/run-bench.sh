#!/bin/sh
# Times the conversion driver against a plain copy (and ffmpeg's pan filter
# doing the same karaoke, when ffmpeg is installed) on generated 16-bit
# stereo 44.1 kHz files, and reports each run's peak memory. Three more cases
# without high quality: 8-bit output, the rate halved, and an 8-bit stereo
# 22.05 kHz input of the same size raised to 16-bit 44.1 kHz (4 output bytes
# per input byte).
#
#   bench/run-bench.sh [BUILD_DIR] [SIZE_MB ...]     (default: build 300 1000)
#
# Each case runs three times; the best time is reported. The files are
# written to $BENCH_DIR (default: a temporary folder) and removed afterwards.
set -eu

build=${1:-build}
[ $# -gt 0 ] && shift
sizes=${*:-300 1000}
convert="$build/sonvarik-convert"
[ -x "$convert" ] || { echo "no $convert: build first" >&2; exit 1; }
work=${BENCH_DIR:-$(mktemp -d)}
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

# Runs a command three times; prints "best_seconds peak_kib".
measure() {
    best=""
    peak=0
    for _ in 1 2 3; do
        rm -f "$work/out.wav"
        if [ $have_time = 1 ]; then
            /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>&1
            read -r secs kib <"$work/time.txt"
        else
            start=$(date +%s.%N)
            "$@" >/dev/null 2>&1
            secs=$(echo "$(date +%s.%N) - $start" | bc)
            kib=0
        fi
        [ "$kib" -gt "$peak" ] && peak=$kib
        if [ -z "$best" ] || [ "$(echo "$secs < $best" | bc)" = 1 ]; then best=$secs; fi
    done
    echo "$best $peak"
}

printf '%-8s %-8s %10s %12s %8s\n' size case seconds "peak KiB" "x cp"
for mb in $sizes; do
    bytes=$((mb * 1000000 / 4 * 4))
    in="$work/in.wav"
    make_wave "$in" $bytes
    sync
    cat "$in" >/dev/null
    set -- $(measure cp "$in" "$work/out.wav"); cp_s=$1
    printf '%-8s %-8s %10s %12s %8s\n' "${mb}MB" cp "$1" "$2" 1.00
    # A user-space copy in 1 MiB blocks: the read and write the driver does too.
    set -- $(measure dd if="$in" of="$work/out.wav" bs=1M)
    printf '%-8s %-8s %10s %12s %8.2f\n' "${mb}MB" "dd 1M" "$1" "$2" "$(echo "$1 / $cp_s" | bc -l)"
    for hq in 0 1; do
        set -- $(measure "$convert" "$in" "$work/out.wav" --hq $hq)
        printf '%-8s %-8s %10s %12s %8.2f\n' "${mb}MB" "hq $hq" "$1" "$2" "$(echo "$1 / $cp_s" | bc -l)"
    done
    for opts in "--bits 8" "--rate 22050"; do
        set -- $(measure "$convert" "$in" "$work/out.wav" --hq 0 $opts)
        printf '%-8s %-8s %10s %12s %8.2f\n' "${mb}MB" "$(echo "$opts" | sed 's/--bits 8/8-bit/; s/--rate 22050/x1\/2/')" \
            "$1" "$2" "$(echo "$1 / $cp_s" | bc -l)"
    done
    make_wave "$work/in8.wav" $bytes 8 22050
    set -- $(measure "$convert" "$work/in8.wav" "$work/out.wav" --hq 0 --rate 44100)
    printf '%-8s %-8s %10s %12s %8.2f\n' "${mb}MB" "8in x2" "$1" "$2" "$(echo "$1 / $cp_s" | bc -l)"
    rm -f "$work/in8.wav"
    if [ $have_ffmpeg = 1 ]; then
        set -- $(measure ffmpeg -nostdin -y -loglevel error -i "$in" \
            -af 'pan=stereo|c0=0.5*c0-0.5*c1|c1=0.5*c0-0.5*c1' -c:a pcm_s16le "$work/out.wav")
        printf '%-8s %-8s %10s %12s %8.2f\n' "${mb}MB" ffmpeg "$1" "$2" "$(echo "$1 / $cp_s" | bc -l)"
    else
        echo "ffmpeg not installed: skipped"
    fi
    rm -f "$in" "$work/out.wav"
done

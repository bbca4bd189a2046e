#!/bin/sh
# Start-up of zelcnc on the factory profile: from the process start to the first shown frame
# of the main window, the marker "ZelCNCApp: first frame shown" in the time-stamped debug log.
# Each run starts on a fresh HOME (the profiles folder is made on it, as on a first start),
# under /usr/bin/time -v for the peak memory; the run is ended once the marker is written.
#
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup_frame.sh build/zelcnc [runs]
#
# Prints one line a run (milliseconds to the first frame, maximum resident kB) and the median.
set -eu
program=${1:?the zelcnc executable}
runs=${2:-5}
marker="ZelCNCApp: first frame shown"

# HH:MM:SS:mmm or HH:MM:SS.nnnnnnnnn as milliseconds of the day.
millis() {
    echo "$1" | awk -F'[:.]' '{ printf "%d\n", (($1 * 60 + $2) * 60 + $3) * 1000 + substr($4 "000", 1, 3) }'
}

results=""
i=0
while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    home=$(mktemp -d)
    log="$home/debug.log"
    started=$(date +%H:%M:%S.%N)
    HOME="$home" /usr/bin/time -v -o "$home/time.txt" "$program" -s -p default -1 -t -D "$log" \
        >/dev/null 2>&1 &
    timer=$!
    waited=0
    while ! grep -q "$marker" "$log" 2>/dev/null; do
        waited=$((waited + 1))
        if [ "$waited" -gt 3000 ]; then
            echo "run $i: no first frame within 30 s" >&2
            break
        fi
        sleep 0.01
    done
    shown=$(grep -m1 "$marker" "$log" | cut -d' ' -f1 || true)
    child=$(ps -o pid= --ppid "$timer" | tr -d ' ')
    [ -n "$child" ] && kill "$child"
    wait "$timer" || true
    rss=$(awk -F': ' '/Maximum resident/ { print $2 }' "$home/time.txt")
    if [ -n "$shown" ]; then
        ms=$(($(millis "$shown") - $(millis "$started")))
        echo "run $i: $ms ms to the first frame, $rss kB maximum resident"
        results="$results $ms"
    fi
    rm -rf "$home"
done
echo "$results" | tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "median of %d: %d ms\n", NR, v[int((NR + 1) / 2)] }'

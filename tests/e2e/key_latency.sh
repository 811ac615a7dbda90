#!/usr/bin/env bash
# A benchmark, not a test: how long a key takes from the keyboard to the screen
# in the emulator's window, measured with the project's own probe
# (key_latency_probe.py: an X test key, the window read back until it changes)
# in an X server of its own, BASIC 14K waiting at its prompt; and first what the
# window costs while it only waits there (processor time over IDLE_SECONDS, as a
# share of one core).
#   key_latency.sh PATH/TO/kestrelix [KEYS]
set -u
program=$1
keys=${2:-ABCDEFGHIJKLMNOPQRSTUVWXYZABCD}
here=$(cd "$(dirname "$0")" && pwd)
x_session_tools="setxkbmap python3"
. "$here/x_session.sh"
setxkbmap us

cd "$work"
unset QT_QPA_PLATFORM
"$program" >"$work/app.log" 2>&1 &
app_pid=$!
wait_for 200 xdotool search --onlyvisible --class kestrelix || {
    echo "no window appeared:"
    cat "$work/app.log"
    exit 1
}
window=$(xdotool search --onlyvisible --class kestrelix | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 1.5
xdotool key Return # the About box of a first start
sleep 1
# The main window, by its title, now that the box has gone.
window=$(xdotool search --onlyvisible --name "Proteus III" | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.5
idle_seconds=${IDLE_SECONDS:-10}
ticks_of() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
before=$(ticks_of)
sleep "$idle_seconds"
after=$(ticks_of)
awk -v t=$((after - before)) -v s="$idle_seconds" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "idle: %.2f%% of a core over %d s\n", 100 * t / hz / s, s }'
python3 "$here/key_latency_probe.py" "$window" "$keys"

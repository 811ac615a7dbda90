#!/usr/bin/env bash
# Typing in the real window, through real X key events (xdotool), on a US, a
# French and a German layout: the 26-letter line, Return, RUN and Return at 30 ms
# a key (BASIC 14K stores the long line for a few hundred ms while the next keys
# come in), then PRINT 2^3 with the layout's own ^ (a dead key on the French and
# German ones, then 3). Every key must arrive once, in order. The screen is read
# back through a quick save (Shift+F5) shown by kestrelix-run.
# Skipped (status 77) only when no X server can be started here; under CI
# (CI=true) a missing X server or xdotool fails.
#   typing_window_test.sh PATH/TO/kestrelix
set -u
program=$1
runner="$(dirname "$program")/kestrelix-run"
work=$(mktemp -d)
xvfb_pid=""
app_pid=""

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    [ -f "$work/app.log" ] && sed 's/^/  kestrelix: /' "$work/app.log" >&2
    exit 1
}

wait_for() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

skip() {
    if [ "${CI:-}" = true ]; then
        echo "FAILED (CI=true, so not skipped): $*" >&2
        exit 1
    fi
    echo "SKIPPED: $*"
    exit 77
}

for tool in Xvfb xdotool setxkbmap; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 100 grep -q '[0-9]' "$work/display" ||
    skip "no X server could be started: $(tail -1 "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
unset QT_QPA_PLATFORM

# The screen's rows, from a quick save of the running machine.
screen_rows() {
    rm -f kestrelix-slot-1.*
    xdotool key shift+F5
    wait_for 50 bash -c 'ls kestrelix-slot-1.* >/dev/null 2>&1' || fail "Shift+F5 saved no state"
    sleep 0.3
    "$runner" --state "$(ls kestrelix-slot-1.* | head -1)" --cycles 0 --screen ||
        fail "kestrelix-run could not show the saved state"
}

for layout in us fr de; do
    setxkbmap "$layout" || fail "setxkbmap $layout"
    mkdir -p "$work/$layout"
    cd "$work/$layout" || fail "no folder"
    ASAN_OPTIONS=detect_leaks=0 "$program" >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_for 200 xdotool search --onlyvisible --class kestrelix || fail "no window appeared"
    sleep 1.5 # the boot, up to the prompt
    xdotool key Return # the About box of a first start
    sleep 1
    window=$(xdotool search --onlyvisible --name "Proteus III" | head -1)
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep 0.5

    # One stream of keys, 30 ms apart: the keys of the long line, Return, RUN,
    # Return, then PRINT 2^3 with the layout's ^ (dead on the French and German).
    circumflex=asciicircum
    [ "$layout" != us ] && circumflex=dead_circumflex
    # shellcheck disable=SC2046
    xdotool key --delay 30 $(echo ABCDEFGHIJKLMNOPQRSTUVWXYZ | sed 's/./& /g') Return R U N Return \
        P R I N T space 2 "$circumflex" 3 Return || fail "xdotool could not type"
    sleep 1.5
    rows=$(screen_rows | sed 's/ *$//' | grep -v '^$')
    expected=$(printf '%s\n' ABCDEFGHIJKLMNOPQRSTUVWXYZ "ERREUR DE SYNTAXE" PRET RUN PRET \
        "PRINT 2^3" " 8" PRET)
    [ "$(printf '%s\n' "$rows" | tail -8)" = "$expected" ] ||
        fail "$layout layout: the screen shows
$rows"
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null
    app_pid=""
    echo "$layout layout: every key arrived once, in order"
done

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
. "$(dirname "$0")/x_session.sh"
unset QT_QPA_PLATFORM


# The screen's rows, from a quick save of the running machine. The save is
# written beside its name and renamed into place, so once the name is there the
# file is whole.
screen_rows() {
    rm -f kestrelix-slot-1.kxs
    xdotool key shift+F5
    wait_for 100 test -f kestrelix-slot-1.kxs || fail "Shift+F5 saved no state"
    "$runner" --state kestrelix-slot-1.kxs --cycles 0 --screen ||
        fail "kestrelix-run could not show the saved state"
}

for layout in us fr de; do
    setxkbmap "$layout" || fail "setxkbmap $layout"
    mkdir -p "$work/$layout"
    cd "$work/$layout" || fail "no folder"
    ASAN_OPTIONS=detect_leaks=0 "$program" >"$work/app.log" 2>&1 &
    app_pid=$!
    # The About box of a first start comes before the main window and before the
    # machine starts; Return closes it. The keys typed during the boot wait in the
    # key queue until the firmware takes them.
    wait_for 300 shown "$ABOUT_TITLE" || fail "no About box at the first start"
    focus "$ABOUT_TITLE" || fail "the About box could not take the keyboard"
    xdotool key Return
    wait_for 100 gone "$ABOUT_TITLE" || fail "Return did not close the About box"
    wait_for 200 shown "$MAIN_TITLE" || fail "no main window appeared"
    focus "$MAIN_TITLE" || fail "the main window could not take the keyboard"

    # One stream of keys, 30 ms apart: the keys of the long line, Return, RUN,
    # Return, then PRINT 2^3 with the layout's ^ (dead on the French and German).
    circumflex=asciicircum
    [ "$layout" != us ] && circumflex=dead_circumflex
    # shellcheck disable=SC2046
    xdotool key --delay 30 $(echo ABCDEFGHIJKLMNOPQRSTUVWXYZ | sed 's/./& /g') Return R U N Return \
        P R I N T space 2 "$circumflex" 3 Return || fail "xdotool could not type"
    # The firmware takes the keys at its own pace: the screen is read until it
    # shows the whole exchange (a key lost or doubled never gets there).
    expected=$(printf '%s\n' ABCDEFGHIJKLMNOPQRSTUVWXYZ "ERREUR DE SYNTAXE" PRET RUN PRET \
        "PRINT 2^3" " 8" PRET)
    for _ in $(seq 60); do
        screen=$(screen_rows) || exit 1 # it said why
        rows=$(printf '%s\n' "$screen" | sed 's/ *$//' | grep -v '^$')
        [ "$(printf '%s\n' "$rows" | tail -8)" = "$expected" ] && break
        sleep 0.5
    done
    [ "$(printf '%s\n' "$rows" | tail -8)" = "$expected" ] ||
        fail "$layout layout: the screen shows
$rows"
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null
    app_pid=""
    echo "$layout layout: every key arrived once, in order"
done

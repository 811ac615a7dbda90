#!/usr/bin/env bash
# The emulator in a real window, end to end: an X server of its own (Xvfb) with
# the French layout, real X key events (xdotool) typing a
# BASIC 14K program that prints to the printer (PRINT#3), F12 for a quick
# screenshot, and the menu's File > Exit to leave. A first start: the About box
# comes up first and Return closes it. Checks the printer file, the screenshot,
# the clean exit through the menu and what the exit leaves behind (the
# configuration file).
# Skipped (status 77) only when no X server can be started here; under CI
# (CI=true), where setup installs them, a missing X server or xdotool fails.
#   window_test.sh PATH/TO/kestrelix
set -u
program=$1
. "$(dirname "$0")/x_session.sh"
setxkbmap fr || fail "setxkbmap fr"

cd "$work"
unset QT_QPA_PLATFORM
ASAN_OPTIONS=detect_leaks=0 "$program" >"$work/app.log" 2>&1 &
app_pid=$!
SAVED_TITLE='(Nouvelle copie|New screenshot)'

# No configuration file yet: the first start shows the About box, before the main
# window and before the machine starts; Return closes it. The boot then runs while
# the text is typed: the keys wait in the key queue until the firmware takes them.
wait_for 300 shown "$ABOUT_TITLE" || fail "no About box at the first start"
focus "$ABOUT_TITLE" || fail "the About box could not take the keyboard"
xdotool key Return
wait_for 100 gone "$ABOUT_TITLE" || fail "Return did not close the About box"
wait_for 200 shown "$MAIN_TITLE" || fail "no main window appeared"
focus "$MAIN_TITLE" || fail "the main window could not take the keyboard"

# The keyboard reads the characters of the host's own layout (the default), so
# the text is typed as it is, whatever keys the French layout needs for it.
type_line() {
    xdotool type --delay 60 "$1" || fail "xdotool could not type $1"
    xdotool key Return
}

type_line '10 print#3,"bonjour";6*7'
type_line 'run'
wait_for 300 grep -q "BONJOUR 42" kestrelix-printer.txt ||
    fail "the printer file does not hold the program's line: $(cat kestrelix-printer.txt 2>&1)"

xdotool key F12
wait_for 50 test -f kestrelix01.bmp || fail "F12 made no kestrelix01.bmp"
# The box that names the file, closed with Return; it gives the keyboard back.
wait_for 100 shown "$SAVED_TITLE" || fail "F12 showed no box naming the file"
focus "$SAVED_TITLE" || fail "the screenshot's box could not take the keyboard"
xdotool key Return
wait_for 100 gone "$SAVED_TITLE" || fail "Return did not close the screenshot's box"
focus "$MAIN_TITLE" || fail "the main window could not take the keyboard back"
[ "$(stat -c %s kestrelix01.bmp)" -eq 967734 ] || fail "kestrelix01.bmp is not 967734 bytes"

# File > Exit: the menu opened from the keyboard, its last item, Return.
xdotool key --delay 200 alt+f Up Return
wait_for 150 bash -c "! kill -0 $app_pid" || fail "the program is still running after File > Exit"
wait "$app_pid"
status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after File > Exit"

[ "$(head -c 1 kestrelix.ini | od -An -tu1 | tr -d ' ')" = 2 ] ||
    fail "the exit wrote no configuration file"

printed=$(tr -d '\r' <kestrelix-printer.txt)
[ "$printed" = "BONJOUR 42 " ] || fail "printer file: '$printed'"

# The bitmap: a BMP of the machine's picture, as large as the runner's.
"$(dirname "$program")/kestrelix-run" --cycles 1000 --screenshot reference.bmp ||
    fail "kestrelix-run --screenshot"
[ "$(head -c 2 kestrelix01.bmp)" = "BM" ] || fail "kestrelix01.bmp is not a bitmap"
size_of() { od -An -tu4 -j18 -N8 "$1" | tr -s ' '; }
[ "$(size_of kestrelix01.bmp)" = "$(size_of reference.bmp)" ] ||
    fail "kestrelix01.bmp is $(size_of kestrelix01.bmp), the machine's picture $(size_of reference.bmp)"
[ "$(stat -c %s kestrelix01.bmp)" = "$(stat -c %s reference.bmp)" ] ||
    fail "kestrelix01.bmp has another size than the machine's picture"

# The configuration file the exit wrote: format tag 2, 16 bytes and the tape's path.
[ -f kestrelix.ini ] || fail "the exit wrote no kestrelix.ini"
[ "$(od -An -tu1 -N1 kestrelix.ini | tr -d ' ')" = 2 ] || fail "kestrelix.ini has no format tag 2"
[ "$(stat -c %s kestrelix.ini)" -ge 17 ] || fail "kestrelix.ini is shorter than 17 bytes"
echo "window end to end: typed, printed, F12 saved, left through the menu, settings written"

# Shared by the real-window scripts: a scratch folder, an X server of their own
# (Xvfb) with DISPLAY set, and the helpers they all use. Sourced after `program`
# is set; tools beyond Xvfb and xdotool are named in x_session_tools.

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

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Under CI the packages are installed by setup, so their absence is a fault of
# the machine, not a reason to pass.
skip() {
    if [ "${CI:-}" = true ]; then
        echo "FAILED (CI=true, so not skipped): $*" >&2
        exit 1
    fi
    echo "SKIPPED: $*"
    exit 77
}

for tool in Xvfb xdotool ${x_session_tools:-setxkbmap}; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
# -displayfd: the server picks a free display itself; -noreset keeps the layout
# when a client leaves.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 100 grep -q '[0-9]' "$work/display" ||
    skip "no X server could be started: $(tail -1 "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"

# Windows are found by their titles, in either language. Without a window manager
# nobody hands the keyboard over: each window is given the focus before its keys.
ABOUT_TITLE='(propos de|About) KESTRELIX'
MAIN_TITLE='KESTRELIX .* - '
shown() { xdotool search --onlyvisible --name "$1" | head -1 | grep .; }
gone() { ! shown "$1"; }
focus() {
    local id
    id=$(shown "$1") || return 1
    xdotool windowfocus --sync "$id" 2>/dev/null
}

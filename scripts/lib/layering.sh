# The layering rules that the build alone would not catch. Sourced by scripts/test.
#  - Qt is included only inside a qt/ folder (the front end) and by tests/gui.
#  - cpu/ and machine/ (the windows of the machine's devices included: they live
#    in host/qt/, beside the dialog layer they are built on) include nothing from settings/,
#    nothing from a qt/ folder, and from host/ only the two Qt-free seams:
#    host/host_hooks.h and host/message_table.h.

KX_LAYERING_SOURCES='\.(c|cc|cpp|cxx|h|hh|hpp|inc)$'

# Includes that break a rule and are being removed by work under way, one
# "file:included path" a line (none today).
KX_LAYERING_ALLOWED=''

# Prints every offending line as "file:line: text" and fails if there is one.
kx_check_layering() {
    local files failures=0
    files=$(git ls-files --cached --others --exclude-standard 2>/dev/null |
        grep -E "$KX_LAYERING_SOURCES" | while read -r file; do
            [ -f "$file" ] && echo "$file"
        done || true)
    [ -n "$files" ] || files=$(find . -path ./.git -prune -o -path './build*' -prune -o \
        -type f -print | sed 's|^\./||' | grep -E "$KX_LAYERING_SOURCES")

    local qt_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/[^>"]*)[>"]'
    local outside_qt
    outside_qt=$(echo "$files" | grep -Ev '(^|/)qt/' | grep -Ev '^tests/gui/' || true)
    if [ -n "$outside_qt" ]; then
        local hits
        hits=$(echo "$outside_qt" | xargs grep -nHE "$qt_include" || true)
        if [ -n "$hits" ]; then
            echo "layering: Qt included outside a qt/ folder or tests/gui:"
            echo "$hits"
            failures=1
        fi
    fi

    local core
    core=$(echo "$files" | grep -E '^(cpu|machine)/' || true)
    if [ -n "$core" ]; then
        local hits
        hits=$(echo "$core" | xargs grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
            grep -E '"(settings/[^"]*|([^"]*/)?qt/[^"]*|host/[^"]*)"' |
            grep -Ev '"host/(host_hooks|message_table)\.h"' || true)
        local allowed
        for allowed in $KX_LAYERING_ALLOWED; do
            hits=$(echo "$hits" | grep -v "^${allowed%%:*}:[0-9]*:.*\"${allowed#*:}\"" || true)
        done
        if [ -n "$hits" ]; then
            echo "layering: cpu/ or machine/ includes settings/, a qt/ folder, or host/ beyond" \
                "host_hooks.h and message_table.h:"
            echo "$hits"
            failures=1
        fi
    fi
    return $failures
}

# Shared by scripts/run and scripts/test: install what the build needs, then
# configure and build a folder. Idempotent and quick when nothing changed.

KX_PACKAGES="g++ cmake ninja-build libgtest-dev qt6-base-dev qt6-translations-l10n clang libclang-rt-dev
    xvfb xdotool x11-xkb-utils dpkg-dev"

# kx_install_packages [--no-install-recommends] [PACKAGE...] (default: KX_PACKAGES)
kx_install_packages() {
    local options=()
    if [ "${1:-}" = --no-install-recommends ]; then
        options+=("$1")
        shift
    fi
    local wanted=("$@")
    # -d '': the whole list, over every line (a plain read stops at the first).
    [ ${#wanted[@]} -eq 0 ] && { read -r -d '' -a wanted <<<"$KX_PACKAGES" || true; }
    local missing=()
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${options[@]}" "${missing[@]}"
}

# kx_build FOLDER [CMAKE OPTION...]
kx_build() {
    local folder=$1
    shift
    if [ ! -f "$folder/build.ninja" ]; then
        cmake -S . -B "$folder" -G Ninja "$@"
    else
        cmake "$folder" "$@" >/dev/null
    fi
    cmake --build "$folder" -j "$(nproc)"
}

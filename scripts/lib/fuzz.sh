# Shared by scripts/test and scripts/fuzz: build the libFuzzer targets with clang
# in build-fuzz/, and run every target over its seed corpus (tests/fuzz/corpus/,
# which also keeps every input that once found a fault).

KX_FUZZ_TARGETS="asm config symbols binary_loader tape_mount keysim tape_loader basic14k basic8k state
    text state_record breakpoints extra_settings"

kx_build_fuzz() {
    if [ ! -f build-fuzz/build.ninja ]; then
        CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKX_FUZZ=ON -DKX_GUI=OFF
    fi
    cmake --build build-fuzz -j "$(nproc)"
}

# kx_fuzz_target NAME LIBFUZZER-OPTION...: new inputs go to a scratch folder, so
# the project's corpus only changes by hand. Prints the end of the log on failure.
kx_fuzz_target() {
    local name=$1
    shift
    local root scratch
    root=$(pwd)
    scratch=$(mktemp -d)
    local log="$scratch/log"
    mkdir "$scratch/new"
    if (cd "$scratch" && "$root/build-fuzz/fuzz_$name" -timeout=30 -rss_limit_mb=2048 \
        -max_len=2048 "$@" "$scratch/new" "$root/tests/fuzz/corpus/$name") >"$log" 2>&1; then
        echo "fuzz_$name: $(grep -E '^Done [0-9]+ runs' "$log" | tail -1)"
        rm -rf "$scratch"
        return 0
    fi
    echo "fuzz_$name FAILED; the input that failed is kept in $scratch:" >&2
    grep -E 'FUZZ FAILURE|ERROR|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
    return 1
}

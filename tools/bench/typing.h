// kestrelix-bench --typing: how long the window's tick loop takes to type a
// 300-line BASIC listing into BASIC 14K, with the typing's warp on or off. The
// ticks come every 78 ms of host time as the window's timer gives them (the
// loop sleeps until the next one), so the process's wall time is what a user
// waits; the program is then run and its sum checked.
#pragma once

enum : int {
    TYPING_BENCH_LINES = 300,
};

// Prints the ticks and seconds the typing took; 0 when the listing went in
// whole (RUN prints the expected sum), 1 otherwise.
int run_typing_bench(bool warp_on, bool json);

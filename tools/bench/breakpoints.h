// kestrelix-bench --breakpoints: the programs of the mix run as the debugger runs
// them at full speed, with 16 execution and 4 data breakpoints that never hit,
// against the plain core; once with the breakpoints in the program's own pages
// (its code page, its direct page and its data), once in pages it never uses,
// and once with the step-back history recording.
#pragma once

int run_breakpoint_bench(bool json);

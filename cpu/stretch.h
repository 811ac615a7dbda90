// The processor's inner loop, for the run slice: instructions one after another
// with the registers in machine registers, until a given number of cycles has run.
#pragma once

#include <cstdint>

struct Stretch {
    int64_t cycles;       // run by the stretch
    int64_t instructions; // completed
    bool invalid_opcode;  // it ended at one (not counted); cpu.pc is one past it
};

// Runs from cpu.pc until at least quiet cycles have run, or an invalid opcode;
// run_stretch_until also stops once an instruction leaves pc at stop_address or
// other_stop_address (-1: none).
// The registers and slice_progress.cycles are up to date on return, and whenever
// an instruction reaches a device.
Stretch run_stretch(int64_t quiet);
Stretch run_stretch_until(int64_t quiet, int stop_address, int other_stop_address);

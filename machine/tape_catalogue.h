// The catalogue of a tape image: one line "%04d : %s" for every "TZ" marker (the
// counter at the marker, then the name that follows it), as the tape unit window
// lists it, and where a program listed there starts. The markers and names come
// from the tape's record reader (machine/tape_records.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum : int {
    CATALOGUE_MIN_LENGTH = 45, // a shorter tape has no catalogue
    CATALOGUE_NAME_BYTES = 5,
};

struct CatalogueLine {
    int marker;       // index of the "T" of the marker
    std::string text; // UTF-8, the name's bytes as the machine's screen shows them
};

// Every marker in tape order, including one inside a program's data. The name is
// at most five bytes, ending before a carriage return, a zero or the tape's end.
std::vector<CatalogueLine> tape_catalogue(const uint8_t* data, int length);

// Where to wind to load the program of the marker at `marker`: the first of the
// zero bytes right before it (its leader), or the marker itself without a leader.
// The counter alone (a multiple of 512) could fall before an earlier program.
int catalogue_program_start(const uint8_t* data, int length, int marker);

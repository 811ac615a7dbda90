# Says how many bytes BASIC 8K's ROM leaves unused (B8_ROOM at its end, B8_GAP
# below the pinned key routine), read from the image's symbols; the ASSERTs of
# basic8k.asm already stop a build that does not fit. Run as
# cmake -DSYM=... -DOUT=... -P report_fit.cmake.
file(STRINGS ${SYM} lines REGEX "^B8_(ROOM|GAP) = \\$")
foreach(line ${lines})
  string(REGEX MATCH "^(B8_[A-Z]+) = \\$([0-9A-F]+)" _ "${line}")
  math(EXPR value "0x${CMAKE_MATCH_2}")
  set(${CMAKE_MATCH_1} ${value})
endforeach()
set(text "BASIC 8K's ROM: ${B8_ROOM} bytes free at its end, ${B8_GAP} below the key routine")
message(STATUS "${text}")
file(WRITE ${OUT} "${text}\n")

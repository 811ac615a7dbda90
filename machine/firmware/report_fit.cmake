# Says how far BASIC 8K's interpreter, laid out as its ROM will be
# (basic8k.asm with B8_INTERPRETER), is from fitting C000-DFFF: read from the
# symbols of that trial image. Run as cmake -DSYM=... -P report_fit.cmake.
file(STRINGS ${SYM} lines REGEX "^B8_(END|GAP) = \\$")
foreach(line ${lines})
  string(REGEX MATCH "^(B8_[A-Z]+) = \\$([0-9A-F]+)" _ "${line}")
  math(EXPR value "0x${CMAKE_MATCH_2}")
  set(${CMAKE_MATCH_1} ${value})
endforeach()
math(EXPR over "${B8_END} - 57344")
if(over GREATER 0)
  message(STATUS "BASIC 8K's ROM layout: ${over} bytes too many for C000-DFFF "
                 "(${B8_GAP} unused below the key routine); the line editor stays in its place")
else()
  math(EXPR free "0 - ${over}")
  message(STATUS "BASIC 8K's ROM layout fits C000-DFFF with ${free} bytes free")
endif()

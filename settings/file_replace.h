// Writing a whole file so that it is never left half-written: the bytes go to a
// temporary file beside it, flushed to the disk, which is then renamed over the
// old file (a link is followed, so the file it points at is replaced). Only when
// no temporary file can be created there is the file written in place.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// `write` puts the contents into the open file and answers false when a write
// failed. Answers 0, or the system's error number of the step that failed; after
// a failure no partial file stays (an old file is left as it was, unless the
// write had to happen in place).
int replace_file(const std::string& path, const std::function<bool(std::FILE*)>& write);

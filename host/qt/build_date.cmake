# Writes the build date as a header for the version text, in the compiler's date
# form ("Apr 15 2015"). Run at every build; the header changes (and the file that
# reads it recompiles) only when the day does.
string(TIMESTAMP KX_TODAY "%b %d %Y")
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "#define KX_BUILD_DATE \"${KX_TODAY}\"\n")

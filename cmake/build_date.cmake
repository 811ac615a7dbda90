# Writes the build date as a header: KX_BUILD_DATE in the compiler's date form
# ("Apr 15 2015") and KX_VERSION_TEXT, the version text it gives ("2015.04.15"),
# which every command-line tool prints for --version. Run at every build; the
# header changes (and the files that read it recompile) only when the day does.
string(TIMESTAMP KX_TODAY "%b %d %Y")
string(TIMESTAMP KX_VERSION_TEXT "%Y.%m.%d")
file(CONFIGURE OUTPUT "${OUTPUT}"
     CONTENT "#define KX_BUILD_DATE \"${KX_TODAY}\"\n#define KX_VERSION_TEXT \"${KX_VERSION_TEXT}\"\n")

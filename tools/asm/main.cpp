// kestrelix-asm: the command-line face of the assembler library.
#include "tools/asm/command.h"
#include "tools/version_option.h"

int main(int argc, char** argv)
{
    if (answer_version_option(argc, argv, "kestrelix-asm")) return 0;
    return asm_command(argc, argv);
}

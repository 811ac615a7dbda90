// kestrelix-asm: the command-line face of the assembler library.
#include "tools/asm/command.h"

int main(int argc, char** argv)
{
    return asm_command(argc, argv);
}

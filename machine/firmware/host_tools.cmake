# In a cross build the assembler and the packer must run on the build machine, not
# on the target: they are built for it from this same source tree, in a folder of
# their own, with the build machine's compiler.
include(ExternalProject)

set(KX_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
set(KX_ASM_TOOL ${KX_HOST_TOOLS_DIR}/kestrelix-asm)
set(KX_MKFW_TOOL ${KX_HOST_TOOLS_DIR}/kestrelix-mkfw)

ExternalProject_Add(kx_host_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${KX_HOST_TOOLS_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DKX_GUI=OFF -DKX_TESTS=OFF -DKX_WERROR=${KX_WERROR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target kestrelix-asm kestrelix-mkfw
  INSTALL_COMMAND ""
  # The inner build decides what is out of date; it is quick when nothing is.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${KX_ASM_TOOL} ${KX_MKFW_TOOL}
  USES_TERMINAL_BUILD ON)

set(KX_TOOL_DEPENDS kx_host_tools ${KX_ASM_TOOL} ${KX_MKFW_TOOL})

# Language files are resource-only Windows libraries, made by the real Windows resource tools
# (binutils-mingw-w64) as 32-bit (PE32) or 64-bit (PE32+) libraries. windres runs its input
# through the C preprocessor; the plain cpp does, no MinGW compiler needed.
find_program(PLK_CPP cpp)
set(PLK_WINDOWS_TOOLS_MISSING)
if(NOT PLK_CPP)
  list(APPEND PLK_WINDOWS_TOOLS_MISSING cpp)
endif()
foreach(arch i686 x86_64)
  find_program(PLK_WINDRES_${arch} ${arch}-w64-mingw32-windres)
  find_program(PLK_LD_${arch} ${arch}-w64-mingw32-ld)
  if(NOT PLK_WINDRES_${arch} OR NOT PLK_LD_${arch})
    list(APPEND PLK_WINDOWS_TOOLS_MISSING ${arch}-w64-mingw32-windres/ld)
  endif()
endforeach()
if(PLK_WINDOWS_TOOLS_MISSING)
  message(FATAL_ERROR "The language files are made with the Windows resource tools; missing: "
                      "${PLK_WINDOWS_TOOLS_MISSING} (Debian: binutils-mingw-w64 cpp; scripts/run installs them)")
endif()

# plk_language_file(<dll> <rc> <arch: i686 or x86_64> [DEPENDS <files the rc reads>...])
# ld with no entry point and nothing but the resources gives a library that holds no code.
function(plk_language_file dll rc arch)
  cmake_parse_arguments(L "" "" "DEPENDS" ${ARGN})
  get_filename_component(dir ${dll} DIRECTORY)
  get_filename_component(name ${dll} NAME_WE)
  get_filename_component(rcdir ${rc} DIRECTORY)
  # The compiled resources are kept apart from the library, which may lie beside the program.
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${name}.res)
  add_custom_command(OUTPUT ${dll}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${PLK_WINDRES_${arch}} --preprocessor=${PLK_CPP} -I ${rcdir} -O coff -o ${res} ${rc}
    COMMAND ${PLK_LD_${arch}} -dll -e 0 -s --subsystem windows -o ${dll} ${res}
    DEPENDS ${rc} ${L_DEPENDS}
    COMMENT "Language file ${name}.dll"
    VERBATIM)
endfunction()

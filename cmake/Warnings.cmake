# Warnings for our own targets only; third-party headers come in as SYSTEM.
add_library(cubetrail_warnings INTERFACE)
target_compile_options(cubetrail_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wformat=2)
if(CUBETRAIL_WERROR)
  target_compile_options(cubetrail_warnings INTERFACE -Werror)
endif()
# GCC 12 reports false -Wrestrict and -Wnull-dereference hits inside libstdc++ at -O2/-O3
# (GCC bug 105329); they are not ours to fix.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(cubetrail_warnings INTERFACE -Wno-restrict)
endif()

# Warnings for our own targets only; third-party headers come in as SYSTEM.
add_library(cubetrail_warnings INTERFACE)
target_compile_options(cubetrail_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wformat=2)
if(CUBETRAIL_WERROR)
  target_compile_options(cubetrail_warnings INTERFACE -Werror)
endif()

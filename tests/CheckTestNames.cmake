# Fails when a test's name is not readable: a parameterised test without a name generator ends in
# its index ("/0"), and a value printed into the name ("GetParam() = 40-byte object <...>") holds
# raw bytes that change from build to build.
#   cmake -DCTEST=<ctest> -DBUILD_DIR=<build tree> -P CheckTestNames.cmake
execute_process(COMMAND "${CTEST}" --test-dir "${BUILD_DIR}" -N
                OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${BUILD_DIR}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(unreadable "")
foreach(line IN LISTS lines)
  if(line MATCHES "Test +#[0-9]+: (.*)$")
    set(name "${CMAKE_MATCH_1}")
    if(name MATCHES "/[0-9]+$" OR name MATCHES "GetParam|TypeParam|byte object")
      string(APPEND unreadable "\n  ${name}")
    endif()
  endif()
endforeach()
if(unreadable)
  message(FATAL_ERROR "tests without a readable name (give INSTANTIATE_TEST_SUITE_P a name generator):${unreadable}")
endif()

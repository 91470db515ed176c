# The README's partial build: configures the tree with CUBETRAIL_SKIP_FOLDERS="game;app" in a
# scratch folder and fails when anything that builds on those folders is still there to build.
#   cmake -DSOURCE_DIR=<source> -DSCRATCH=<folder> -DGENERATOR=<generator> -P CheckSkipFolders.cmake
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH}" -G "${GENERATOR}"
                        "-DCUBETRAIL_SKIP_FOLDERS=game;app"
                OUTPUT_VARIABLE configured ERROR_VARIABLE configured RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring without game and app failed:\n${configured}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${SCRATCH}" --target help
                OUTPUT_VARIABLE targets RESULT_VARIABLE status)
file(REMOVE_RECURSE "${SCRATCH}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "no target list from the build without game and app")
endif()
foreach(left_out IN ITEMS game game_services app_lib cubetrail test_game test_app bench_game)
  if(targets MATCHES "(^|\n)${left_out}:")
    message(FATAL_ERROR "${left_out} is still built without game and app")
  endif()
endforeach()
foreach(kept IN ITEMS engine_core test_core bench_core)
  if(NOT targets MATCHES "(^|\n)${kept}:")
    message(FATAL_ERROR "${kept} went missing without game and app")
  endif()
endforeach()

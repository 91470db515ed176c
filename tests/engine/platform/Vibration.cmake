# The haptic pulse's tests: include() from tests/engine/platform/CMakeLists.txt.
if(NOT TARGET engine_vibration)
  include(${PROJECT_SOURCE_DIR}/src/engine/platform/Vibration.cmake)
endif()
cubetrail_add_test(test_vibration ${CMAKE_CURRENT_LIST_DIR}/VibrationTest.cpp)
target_link_libraries(test_vibration PRIVATE engine_vibration engine_core nlohmann_json::nlohmann_json)

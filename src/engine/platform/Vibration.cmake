# The haptic pulse: include() from src/engine/platform/CMakeLists.txt.
add_library(engine_vibration STATIC ${CMAKE_CURRENT_LIST_DIR}/Vibration.cpp)
target_include_directories(engine_vibration PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(engine_vibration PUBLIC engine_core PRIVATE engine_sdl cubetrail_warnings)
if(EMSCRIPTEN)  # a page vibrates through the browser
  target_sources(engine_vibration PRIVATE ${CMAKE_CURRENT_LIST_DIR}/web/BrowserVibration.cpp)
endif()

# The font atlas and its baked files, part of engine_render: include() this from its CMakeLists after add_library.
target_sources(engine_render PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Font.cpp ${CMAKE_CURRENT_LIST_DIR}/BakedFontFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrueTypeCheck.cpp)
target_link_libraries(engine_render PRIVATE cubetrail_stb)

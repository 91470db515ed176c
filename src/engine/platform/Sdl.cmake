# SDL2 opened at run time (SdlLibrary): include() from the platform and render folders, whichever
# comes first defines it. Only SDL's headers are used at build time. The browser has no dlopen:
# there SDL is linked and the table filled from it (web/WebSdlLibrary.cpp).
if(NOT TARGET engine_sdl)
  if(EMSCRIPTEN)
    add_library(engine_sdl STATIC ${CMAKE_CURRENT_LIST_DIR}/web/WebSdlLibrary.cpp)
    target_link_libraries(engine_sdl PUBLIC ${CUBETRAIL_SDL2_LIBRARY})
  else()
    add_library(engine_sdl STATIC ${CMAKE_CURRENT_LIST_DIR}/SdlLibrary.cpp)
    target_link_libraries(engine_sdl PUBLIC ${CMAKE_DL_LIBS})
  endif()
  target_include_directories(engine_sdl PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_include_directories(engine_sdl SYSTEM PUBLIC ${SDL2_INCLUDE_DIRS})
  target_link_libraries(engine_sdl PRIVATE cubetrail_warnings)
endif()

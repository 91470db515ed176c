# The browser build's two programs, from the same objects as the Linux one (include() from
# src/app/CMakeLists.txt under EMSCRIPTEN):
#   build/web/cubetrail.js (+ .wasm, .data: the content)  the page's game, loaded by index.html;
#   build/web/cubetrail-node.js (+ .wasm)                 the same command line under node, on the
#                                                         real file system (NODERAWFS).
set(CUBETRAIL_WEB_OUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
set(web_dir "${PROJECT_SOURCE_DIR}/web")

set(web_common -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -fexceptions)

set_target_properties(cubetrail PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CUBETRAIL_WEB_OUT}" SUFFIX ".js")
target_link_options(cubetrail PRIVATE ${web_common}
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMIN_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1
  -lidbfs.js "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--pre-js ${web_dir}/page-module.js")
set_property(TARGET cubetrail APPEND PROPERTY LINK_DEPENDS "${web_dir}/page-module.js")

add_executable(cubetrail-node ${PROJECT_SOURCE_DIR}/src/app/main.cpp)
target_compile_definitions(cubetrail-node PRIVATE CUBETRAIL_VERSION="${PROJECT_VERSION}")
target_link_libraries(cubetrail-node PRIVATE app_lib cubetrail_warnings)
set_target_properties(cubetrail-node PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CUBETRAIL_WEB_OUT}" SUFFIX ".js")
target_link_options(cubetrail-node PRIVATE ${web_common}
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 "SHELL:--pre-js ${web_dir}/node-module.js")
set_property(TARGET cubetrail-node APPEND PROPERTY LINK_DEPENDS "${web_dir}/node-module.js")

# The page's own files beside the game, the service worker's cache named after this build's files
# (made on every build: it is quick, and follows any change to the page's files).
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -DWEB_SOURCE=${web_dir} -DWEB_OUT=${CUBETRAIL_WEB_OUT}
          -DVERSION=${PROJECT_VERSION} -P ${web_dir}/WebPage.cmake
  VERBATIM)
add_dependencies(web_page cubetrail cubetrail-node)

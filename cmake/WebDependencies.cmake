# The browser build's libraries (emscripten): SDL2, Bullet and SQLite built from Debian's source
# packages by scripts/build-web.sh into CUBETRAIL_WEB_DEPS; OpenAL and WebGL from emscripten;
# the header-only libraries from Debian's packages, each seen through its own folder.
set(CUBETRAIL_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "Where build-web.sh built the web's libraries")
set(web_headers "${CUBETRAIL_WEB_DEPS}/headers")

add_library(web_header_only INTERFACE)
target_include_directories(web_header_only SYSTEM INTERFACE ${web_headers})
add_library(glm::glm ALIAS web_header_only)
add_library(nlohmann_json::nlohmann_json ALIAS web_header_only)

add_library(cubetrail_stb INTERFACE)
target_include_directories(cubetrail_stb SYSTEM INTERFACE ${web_headers}/stb)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION "${CUBETRAIL_WEB_DEPS}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${CUBETRAIL_WEB_DEPS}/include")

set(SDL2_INCLUDE_DIRS "${CUBETRAIL_WEB_DEPS}/include")
set(OPENAL_INCLUDE_DIRS "")
add_library(OpenGL::GL INTERFACE IMPORTED)

set(BULLET_INCLUDE_DIRS "${CUBETRAIL_WEB_DEPS}/include/bullet")
set(BULLET_LIBRARIES "${CUBETRAIL_WEB_DEPS}/lib/libBulletDynamics.a" "${CUBETRAIL_WEB_DEPS}/lib/libBulletCollision.a"
    "${CUBETRAIL_WEB_DEPS}/lib/libLinearMath.a")
add_library(cubetrail_bullet INTERFACE)
target_include_directories(cubetrail_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(cubetrail_bullet INTERFACE ${BULLET_LIBRARIES})

# No threads (a page would need cross-origin isolation for them), C++ exceptions on (content
# errors are reported through them), and no fused multiply-add, as in the native build.
add_compile_options(-fexceptions -ffp-contract=off -Wno-deprecated-experimental-coroutine)
# What emscripten 3.1.6's libc++ lacks (<coroutine>, float <charconv>), ahead of its headers.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
add_link_options(-fexceptions)
set(CUBETRAIL_SDL2_LIBRARY "${CUBETRAIL_WEB_DEPS}/lib/libSDL2.a")

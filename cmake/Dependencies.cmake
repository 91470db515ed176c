# Every library comes from Debian packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(Bullet REQUIRED)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(cubetrail_stb INTERFACE)
target_include_directories(cubetrail_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

add_library(cubetrail_bullet INTERFACE)
target_include_directories(cubetrail_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(cubetrail_bullet INTERFACE ${BULLET_LIBRARIES})

if(CUBETRAIL_TESTS)
  find_package(GTest REQUIRED)
endif()
if(CUBETRAIL_BENCH)
  find_package(benchmark REQUIRED)
endif()

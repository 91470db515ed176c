# The `cubetrail store` verbs, kept apart from main so tests can drive them.
add_library(app_store_command STATIC ${CMAKE_CURRENT_LIST_DIR}/StoreCommand.cpp)
target_include_directories(app_store_command PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(app_store_command
  PUBLIC engine_store
  PRIVATE nlohmann_json::nlohmann_json cubetrail_warnings)

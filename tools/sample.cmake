# The sample base archive, generated from our own procedural art and levels.
file(GLOB SAMPLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sample/*.cpp)
add_executable(mksample ${SAMPLE_SOURCES})
target_link_libraries(mksample PRIVATE wadwriter)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/vantorsample.wad
  COMMAND mksample ${CMAKE_BINARY_DIR}/vantorsample.wad
  DEPENDS mksample
  COMMENT "Writing the sample base archive")
add_custom_target(sample_archive ALL DEPENDS ${CMAKE_BINARY_DIR}/vantorsample.wad)

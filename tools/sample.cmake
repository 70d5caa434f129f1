# The sample base archive, generated from our own procedural art and levels.
file(GLOB SAMPLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sample/*.cpp)
add_executable(mksample ${SAMPLE_SOURCES})
target_link_libraries(mksample PRIVATE wadwriter)
target_compile_definitions(mksample PRIVATE VANTOR_UNIFONT_HEX="${VANTOR_UNIFONT_HEX}"
  VANTOR_SMALL_PSF="${VANTOR_SMALL_PSF}")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/vantorsample.wad
  COMMAND mksample ${CMAKE_BINARY_DIR}/vantorsample.wad
  DEPENDS mksample ${VANTOR_UNIFONT_HEX} ${VANTOR_SMALL_PSF}
  COMMENT "Writing the sample base archive")
add_custom_target(sample_archive ALL DEPENDS ${CMAKE_BINARY_DIR}/vantorsample.wad)

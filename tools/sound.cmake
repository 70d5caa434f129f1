# The platform library's sound settings beside the program, with the
# software synthesiser's instrument index written from the installed patch
# set (scripts/deps.sh installs it). Without the patch set music is silent.
set(VANTOR_PATCH_SET_INDEX /etc/timidity/freepats.cfg CACHE FILEPATH "Index of the installed instrument patches")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/vantor-sound.cfg ${CMAKE_BINARY_DIR}/patches.cfg
  COMMAND mkpatches ${VANTOR_PATCH_SET_INDEX} ${CMAKE_BINARY_DIR}/patches.cfg ${CMAKE_BINARY_DIR}/vantor-sound.cfg
  DEPENDS mkpatches
  COMMENT "Writing the sound settings and the instrument index")
add_custom_target(sound_settings ALL DEPENDS ${CMAKE_BINARY_DIR}/vantor-sound.cfg)

# Test programs sit in tests/ and read the settings beside them: the same
# instruments, played into the sound system's null device, so that music
# runs under the tests on machines without sound.
if(VANTOR_TESTS)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/tests/vantor-sound.cfg ${CMAKE_BINARY_DIR}/tests/patches.cfg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests
    COMMAND mkpatches ${VANTOR_PATCH_SET_INDEX} ${CMAKE_BINARY_DIR}/tests/patches.cfg
            ${CMAKE_BINARY_DIR}/tests/vantor-sound.cfg null
    DEPENDS mkpatches
    COMMENT "Writing the test programs' sound settings")
  add_custom_target(test_sound_settings ALL DEPENDS ${CMAKE_BINARY_DIR}/tests/vantor-sound.cfg)
endif()

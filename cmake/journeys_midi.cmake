# The MIDI and feedback-line journeys on the Windows plug-ins: a console
# program built in each Windows tree, run under Wine by a script that the
# Linux tree registers as a test. (The Linux journeys are part of
# brakmorph_tests, like every tests/**/*.cpp.)
if(WIN32)
  add_executable(midi_journey_host
    ${CMAKE_SOURCE_DIR}/tests/windows/midi_journey_host.cpp
    ${CMAKE_SOURCE_DIR}/tests/journeys/midi_journeys.cpp
    ${CMAKE_SOURCE_DIR}/cli/host_callback.cpp
    ${CMAKE_SOURCE_DIR}/cli/hosted_plugin.cpp
    ${CMAKE_SOURCE_DIR}/cli/win32/dynamic_module_win32.cpp)
  target_include_directories(midi_journey_host PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src
                             ${CMAKE_SOURCE_DIR}/tests)
  # The per-user switch the journeys set is the plug-in's own store.
  target_link_libraries(midi_journey_host PRIVATE brakmorph_core)
  target_link_options(midi_journey_host PRIVATE -static -static-libgcc -static-libstdc++)
  set_target_properties(midi_journey_host PROPERTIES SUFFIX ".exe" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
elseif(TARGET brakmorph AND BUILD_TESTING)
  add_test(NAME integration.wine_midi_journeys
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/journeys/wine_midi_journeys.sh
                   --prefix ${CMAKE_BINARY_DIR}/integration/wine/prefix
                   --windows-builds "${BRAKMORPH_WINDOWS_BUILD_PATH}")
  set_tests_properties(integration.wine_midi_journeys PROPERTIES LABELS integration SKIP_RETURN_CODE 77
                       TIMEOUT 600 RESOURCE_LOCK wine_prefix)
endif()

# ThreadSanitizer trees: the MIDI queue and device-switching tests, and the
# plug-in core under its three writing threads, as small binaries of their
# own, so the sanitized build need not compile every test.
if(BRAKMORPH_SANITIZE STREQUAL "thread")
  find_package(GTest REQUIRED)
  add_executable(midi_thread_tests ${CMAKE_SOURCE_DIR}/tests/midi/midi_queue_threads_test.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/midi/midi_output_test.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/midi/test_config_home.cpp)
  add_executable(plugin_thread_tests ${CMAKE_SOURCE_DIR}/tests/host/plugin_threads_test.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/support/mock_host.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/midi/test_config_home.cpp)
  foreach(target midi_thread_tests plugin_thread_tests)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE brakmorph_core brakmorph_resources GTest::gtest GTest::gtest_main pthread)
  endforeach()
endif()

# Tests of the LV2 bundle: the plug-in through a small host of ours, and the
# bundle in hosts nobody here wrote (lilv's tools, lv2file, jalv, Ardour).
set(LV2_TEST_DIR ${CMAKE_SOURCE_DIR}/tests/lv2)

if(TARGET brakmorph_cli)
  add_executable(lv2_ui_probe ${LV2_TEST_DIR}/lv2_ui_probe.cpp)
  target_include_directories(lv2_ui_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(lv2_ui_probe PRIVATE brakmorph_cli X11 Xtst)
endif()

# The LV2 layer through its own descriptor, linked in, so the tests reach the
# plug-in object behind the handle.
file(GLOB LV2_LAYER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/host/lv2/*.cpp
     ${CMAKE_SOURCE_DIR}/src/host/lv2/${BRAKMORPH_PLATFORM}/*.cpp)
# The thread test also builds alone in the ThreadSanitizer tree (make test-tsan).
find_package(GTest REQUIRED)
include(GoogleTest)
set(LV2_UNIT_TESTS ${LV2_TEST_DIR}/lv2_plugin_test.cpp ${LV2_TEST_DIR}/lv2_editor_zoom_test.cpp
    ${LV2_TEST_DIR}/lv2_threads_test.cpp)
if(BRAKMORPH_SANITIZE STREQUAL "thread")
  set(LV2_UNIT_TESTS ${LV2_TEST_DIR}/lv2_threads_test.cpp)
endif()
# A throw-away config and data home, the editor's zoom stored there as 100 %.
add_executable(lv2_tests ${LV2_UNIT_TESTS} ${LV2_TEST_DIR}/lv2_test_host.cpp ${LV2_LAYER_SOURCES}
               ${CMAKE_SOURCE_DIR}/tests/midi/test_config_home.cpp)
target_include_directories(lv2_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${LV2_INCLUDE_DIR})
target_link_libraries(lv2_tests PRIVATE brakmorph_core brakmorph_resources GTest::gtest GTest::gtest_main pthread)
target_compile_definitions(lv2_tests PRIVATE BRAKMORPH_LV2_BUNDLE="${BRAKMORPH_LV2_BUNDLE}")
add_dependencies(lv2_tests lv2_bundle)
if(NOT BUILD_TESTING)
  return()
endif()
gtest_discover_tests(lv2_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)

# The built module in the real-time check.
if(TARGET realtime_tests)
  target_sources(realtime_tests PRIVATE ${LV2_TEST_DIR}/lv2_audio_path_test.cpp ${LV2_TEST_DIR}/lv2_test_host.cpp)
  target_include_directories(realtime_tests PRIVATE ${LV2_INCLUDE_DIR})
  target_compile_definitions(realtime_tests PRIVATE BRAKMORPH_LV2_BUNDLE="${BRAKMORPH_LV2_BUNDLE}")
  add_dependencies(realtime_tests lv2_bundle)
endif()

# The bundle in hosts nobody here wrote. Each script exits 77 (skipped) when
# what it needs is not installed.
if(TARGET brakmorph AND TARGET audio_tool AND TARGET lv2_ui_probe)
  set(LV2_WORK ${CMAKE_BINARY_DIR}/integration/lv2)
  add_test(NAME integration.lv2_bundle
           COMMAND bash ${LV2_TEST_DIR}/bundle_check.sh --cli $<TARGET_FILE:brakmorph>
                   --bundle ${BRAKMORPH_LV2_BUNDLE} --tool $<TARGET_FILE:audio_tool> --work ${LV2_WORK}/bundle)
  add_test(NAME integration.lv2_jalv_editor
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/cli/run_under_xvfb.sh bash ${LV2_TEST_DIR}/jalv_editor.sh
                   --cli $<TARGET_FILE:brakmorph> --bundle ${BRAKMORPH_LV2_BUNDLE}
                   --probe $<TARGET_FILE:lv2_ui_probe> --work ${LV2_WORK}/jalv)
  add_test(NAME integration.ardour_session_lv2
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/ardour/run_session_route.sh
                   --cli $<TARGET_FILE:brakmorph> --plugin $<TARGET_FILE:Brakmorph> --lv2 ${BRAKMORPH_LV2_BUNDLE}
                   --tool $<TARGET_FILE:audio_tool> --work ${LV2_WORK}/ardour_session)
  set_tests_properties(integration.lv2_bundle integration.lv2_jalv_editor integration.ardour_session_lv2
                       PROPERTIES LABELS integration SKIP_RETURN_CODE 77 TIMEOUT 240)
  # One session runner of the host at a time.
  set_tests_properties(integration.ardour_session integration.ardour_session_lv2 PROPERTIES RESOURCE_LOCK ardour_session)
endif()

# Tests of the LV2 bundle: the plug-in through a small host of ours, and the
# bundle in hosts nobody here wrote (lilv's tools, lv2file, jalv, Ardour).
set(LV2_TEST_DIR ${CMAKE_SOURCE_DIR}/tests/lv2)

if(TARGET brakmorph_cli)
  add_executable(lv2_ui_probe ${LV2_TEST_DIR}/lv2_ui_probe.cpp)
  target_link_libraries(lv2_ui_probe PRIVATE brakmorph_cli X11 Xtst)
endif()

# The LV2 layer through its own descriptor, linked in, so the tests reach the
# plug-in object behind the handle.
file(GLOB LV2_LAYER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/host/lv2/*.cpp
     ${CMAKE_SOURCE_DIR}/src/host/lv2/${BRAKMORPH_PLATFORM}/*.cpp)
add_executable(lv2_tests ${LV2_TEST_DIR}/lv2_plugin_test.cpp ${LV2_TEST_DIR}/lv2_test_host.cpp ${LV2_LAYER_SOURCES})
target_include_directories(lv2_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${LV2_INCLUDE_DIR})
target_link_libraries(lv2_tests PRIVATE brakmorph_core brakmorph_resources GTest::gtest GTest::gtest_main pthread)
target_compile_definitions(lv2_tests PRIVATE BRAKMORPH_LV2_BUNDLE="${BRAKMORPH_LV2_BUNDLE}")
add_dependencies(lv2_tests lv2_bundle)
gtest_discover_tests(lv2_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)

# The built module in the real-time check.
if(TARGET realtime_tests)
  target_sources(realtime_tests PRIVATE ${LV2_TEST_DIR}/lv2_audio_path_test.cpp ${LV2_TEST_DIR}/lv2_test_host.cpp)
  target_include_directories(realtime_tests PRIVATE ${LV2_INCLUDE_DIR})
  target_compile_definitions(realtime_tests PRIVATE BRAKMORPH_LV2_BUNDLE="${BRAKMORPH_LV2_BUNDLE}")
  add_dependencies(realtime_tests lv2_bundle)
endif()

# The LV2 bundle (Linux): one module holding the plug-in and its editor UI,
# and the Turtle files, generated at build time from the parameter table and
# the factory bank. The LV2 headers come from Debian's lv2-dev.
find_path(LV2_INCLUDE_DIR lv2/core/lv2.h)
if(NOT LV2_INCLUDE_DIR)
  message(WARNING "LV2 headers not found (Debian package lv2-dev): the LV2 bundle is not built")
  return()
endif()

set(BRAKMORPH_LV2_BUNDLE ${CMAKE_BINARY_DIR}/lv2/Brakmorph.lv2)
file(GLOB LV2_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/host/lv2/*.cpp
     ${CMAKE_SOURCE_DIR}/src/host/lv2/${BRAKMORPH_PLATFORM}/*.cpp)

add_library(BrakmorphLv2 MODULE ${LV2_SOURCES})
target_include_directories(BrakmorphLv2 PRIVATE ${LV2_INCLUDE_DIR})
target_link_libraries(BrakmorphLv2 PRIVATE brakmorph_core brakmorph_resources)
target_link_options(BrakmorphLv2 PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/src/host/lv2/linux/exports.map)
if(NOT BRAKMORPH_SANITIZE)
  target_link_options(BrakmorphLv2 PRIVATE -static-libgcc -static-libstdc++)
endif()
set_target_properties(BrakmorphLv2 PROPERTIES PREFIX "" OUTPUT_NAME Brakmorph SUFFIX ".so"
                      LIBRARY_OUTPUT_DIRECTORY ${BRAKMORPH_LV2_BUNDLE} CXX_VISIBILITY_PRESET hidden)

add_executable(make_lv2_bundle ${CMAKE_SOURCE_DIR}/tools/make_lv2_bundle.cpp
               ${CMAKE_SOURCE_DIR}/src/host/lv2/lv2_port_layout.cpp)
target_link_libraries(make_lv2_bundle PRIVATE brakmorph_core brakmorph_resources)
set(BRAKMORPH_LV2_TTL ${BRAKMORPH_LV2_BUNDLE}/manifest.ttl ${BRAKMORPH_LV2_BUNDLE}/brakmorph.ttl
    ${BRAKMORPH_LV2_BUNDLE}/presets.ttl)
add_custom_command(
  OUTPUT ${BRAKMORPH_LV2_TTL}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRAKMORPH_LV2_BUNDLE}
  COMMAND make_lv2_bundle ${BRAKMORPH_LV2_BUNDLE}
  DEPENDS make_lv2_bundle
  COMMENT "Describing the LV2 bundle")
add_custom_target(lv2_bundle ALL DEPENDS ${BRAKMORPH_LV2_TTL} BrakmorphLv2)

if((BUILD_TESTING OR BRAKMORPH_SANITIZE STREQUAL "thread") AND EXISTS ${CMAKE_SOURCE_DIR}/tests/lv2/lv2_tests.cmake)
  include(${CMAKE_SOURCE_DIR}/tests/lv2/lv2_tests.cmake)
endif()

# Journeys: what a producer does with the plug-in across a session, driven
# through the built binaries as a host drives them. The journeys live in the
# validation battery's "journeys" group, so any VST 2 plug-in can face them;
# here they run on each build: the command-line host on the Linux module, and
# the Windows validator under Wine on both DLLs (no display needed).
# Read once, from cmake/tests.cmake.
if(NOT TARGET brakmorph)
  return()
endif()
add_test(NAME journeys.linux
         COMMAND $<TARGET_FILE:brakmorph> validate --only journeys --plugin $<TARGET_FILE:Brakmorph>)
add_test(NAME journeys.wine
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/validate/wine_validate.sh --only journeys
                 --prefix ${CMAKE_BINARY_DIR}/integration/wine/prefix
                 --windows-builds "${BRAKMORPH_WINDOWS_BUILD_PATH}")
set_tests_properties(journeys.linux journeys.wine PROPERTIES LABELS journey TIMEOUT 600)
set_tests_properties(journeys.wine PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK wine_prefix)

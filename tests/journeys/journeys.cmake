# Journeys: what a producer does with the plug-in across a session, driven
# through the built binaries as a host drives them. The host-independent ones
# live in the validation battery's "journeys" group, so any VST 2 plug-in can
# face them; here they run on each build: the command-line host on the Linux
# module (on a virtual X server, so the editor's part runs too), and the
# Windows validator under Wine on both DLLs. The editor journeys drive the
# built module's editor through XTest on a virtual X server with room for four
# editors side by side. Read once, from cmake/tests.cmake, after XVFB_RUN.
if(NOT TARGET brakmorph)
  return()
endif()
add_test(NAME journeys.linux
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/cli/run_under_xvfb.sh
                 $<TARGET_FILE:brakmorph> validate --only journeys --plugin $<TARGET_FILE:Brakmorph>)
add_test(NAME journeys.wine
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/validate/wine_validate.sh --only journeys
                 --prefix ${CMAKE_BINARY_DIR}/integration/wine/prefix
                 --windows-builds "${BRAKMORPH_WINDOWS_BUILD_PATH}")
set_tests_properties(journeys.linux journeys.wine PROPERTIES LABELS journey TIMEOUT 600 SKIP_RETURN_CODE 77)
set_tests_properties(journeys.wine PROPERTIES RESOURCE_LOCK wine_prefix)
if(XVFB_RUN)
  add_test(NAME journeys.editor
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -nolisten tcp" $<TARGET_FILE:brakmorph_tests>
                   --gtest_filter=EditorJourney* --gtest_brief=1)
  set_tests_properties(journeys.editor PROPERTIES LABELS "journey;window" TIMEOUT 600)
endif()

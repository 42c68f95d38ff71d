# The editor journeys: the built plug-in's editor driven through XTest on a
# virtual X server with room for four editors side by side, and the
# validator's editor journeys on the plug-in. Included by cmake/tests.cmake.
if(XVFB_RUN)
  add_test(NAME journeys.editor
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -nolisten tcp" $<TARGET_FILE:brakmorph_tests>
                   --gtest_filter=EditorJourney* --gtest_brief=1)
  set_tests_properties(journeys.editor PROPERTIES LABELS "journeys;window" TIMEOUT 600)
endif()
if(TARGET brakmorph)
  add_test(NAME journeys.validate_editor
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/cli/run_under_xvfb.sh
                   $<TARGET_FILE:brakmorph> validate --only journeys --plugin $<TARGET_FILE:Brakmorph>)
  set_tests_properties(journeys.validate_editor PROPERTIES LABELS "journeys;integration" SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()

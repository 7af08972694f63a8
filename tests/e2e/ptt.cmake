# Push to talk of the desktop program, held through XTest on the test X server, heard by a
# korvel-bot process through a korvel-server process.
if(TARGET korvel-server AND TARGET korvel-bot AND TARGET korvel_app)
  korvel_add_test(NAME tst_e2e_ptt SOURCES ${CMAKE_CURRENT_LIST_DIR}/ptt/tst_e2e_ptt.cpp
                  LIBS korvel_app korvel_fake_input Qt6::Network LABELS e2e x11 TIMEOUT 300)
  set_tests_properties(tst_e2e_ptt PROPERTIES
    ENVIRONMENT "KORVEL_SERVER_BIN=$<TARGET_FILE:korvel-server>;KORVEL_BOT_BIN=$<TARGET_FILE:korvel-bot>")
  target_compile_definitions(tst_e2e_ptt PRIVATE KORVEL_PROGRAM="$<TARGET_FILE:Korvel>")
  add_dependencies(tst_e2e_ptt korvel-server korvel-bot Korvel)
endif()

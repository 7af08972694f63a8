# korvel-bot --speak against a korvel-server process: phrases sent over the wire become speech.
if(TARGET korvel-server AND TARGET korvel-bot)
  korvel_add_test(NAME tst_e2e_speech SOURCES ${CMAKE_CURRENT_LIST_DIR}/speech/tst_e2e_speech.cpp
                  LIBS korvel_audio Qt6::Network LABELS e2e speech)
  set_tests_properties(tst_e2e_speech PROPERTIES
    ENVIRONMENT "KORVEL_SERVER_BIN=$<TARGET_FILE:korvel-server>;KORVEL_BOT_BIN=$<TARGET_FILE:korvel-bot>")
  add_dependencies(tst_e2e_speech korvel-server korvel-bot)
endif()

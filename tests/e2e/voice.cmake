# Voice between korvel-bot processes through a korvel-server process: phrases, slots, loss.
if(TARGET korvel-server AND TARGET korvel-bot AND TARGET korvel_audio)
  korvel_add_test(NAME tst_e2e_voice SOURCES voice/tst_e2e_voice.cpp LIBS korvel_audio Qt6::Network
                  LABELS e2e TIMEOUT 900)
  set_tests_properties(tst_e2e_voice PROPERTIES
    ENVIRONMENT "KORVEL_SERVER_BIN=$<TARGET_FILE:korvel-server>;KORVEL_BOT_BIN=$<TARGET_FILE:korvel-bot>")
  add_dependencies(tst_e2e_voice korvel-server korvel-bot)
endif()

korvel_add_test(NAME tst_audio_options SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_audio_options.cpp LIBS korvel_app LABELS pulse)

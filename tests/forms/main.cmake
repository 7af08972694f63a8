# The desktop windows, against the real roles over loopback.
if(TARGET korvel_app)
  korvel_add_test(NAME tst_main_window SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_main_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuiHelpers.h LIBS korvel_app LABELS gui TIMEOUT 180)
  korvel_add_test(NAME tst_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuiHelpers.h LIBS korvel_app LABELS gui)
  korvel_add_test(NAME tst_program SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_program.cpp LIBS korvel_app LABELS gui)
  target_compile_definitions(tst_program PRIVATE KORVEL_PROGRAM="$<TARGET_FILE:Korvel>")
  add_dependencies(tst_program Korvel)
  korvel_add_test(NAME tst_desktop_voice SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_desktop_voice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuiHelpers.h ${CMAKE_CURRENT_LIST_DIR}/DesktopCopies.h LIBS korvel_app LABELS gui voice)
  korvel_add_test(NAME tst_ptt_trigger SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ptt_trigger.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuiHelpers.h ${CMAKE_CURRENT_LIST_DIR}/DesktopCopies.h LIBS korvel_app LABELS gui voice x11)
  target_compile_definitions(tst_ptt_trigger PRIVATE KORVEL_PROGRAM="$<TARGET_FILE:Korvel>")
  add_dependencies(tst_ptt_trigger Korvel)
  korvel_add_test(NAME tst_desktop_input SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_desktop_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuiHelpers.h LIBS korvel_app LABELS gui)
  foreach(t tst_main_window tst_dialogs tst_program tst_desktop_voice tst_ptt_trigger tst_desktop_input)
    # Files stand in for the sound devices: these tests are about the windows, and each join
    # would otherwise open the real devices. Each test has a hook block of its own.
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${t}-audio)
    set_tests_properties(${t} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;KORVEL_NO_SHELL=1;KORVEL_AUDIO=file:${CMAKE_CURRENT_BINARY_DIR}/${t}-audio;KORVEL_BLOCK_NAME=/korvel-test-${t}")
  endforeach()
endif()

# Not a test: scripts/screenshots runs it under Xvfb.
if(TARGET korvel_app)
  add_executable(korvel-screenshots ${CMAKE_CURRENT_LIST_DIR}/screenshots.cpp)
  target_link_libraries(korvel-screenshots PRIVATE korvel_app Qt6::Test)
  target_include_directories(korvel-screenshots PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()

# The hotkey box with the real capture, on the test X server when there is one.
if(TARGET korvel_app)
  korvel_add_test(NAME tst_hotkey_capture SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_hotkey_capture.cpp
    LIBS korvel_app korvel_fake_input LABELS gui x11)
endif()

# The news check against mirrors on loopback, and the reader of the news's rich text.
if(TARGET korvel_app)
  korvel_add_test(NAME tst_news SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_news.cpp ${CMAKE_CURRENT_LIST_DIR}/MirrorServer.h
    LIBS korvel_app LABELS gui)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/tst_news-audio)
  set_tests_properties(tst_news PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;KORVEL_NO_SHELL=1;KORVEL_AUDIO=file:${CMAKE_CURRENT_BINARY_DIR}/tst_news-audio;KORVEL_BLOCK_NAME=/korvel-test-tst_news")
endif()
korvel_add_test(NAME tst_rtf_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_rtf_reader.cpp LIBS korvel_richtext LABELS gui)
set_tests_properties(tst_rtf_reader PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Speech in the desktop program: the join announced on its playback files, the voice switched
# by the Options dialog.
if(TARGET korvel_app)
  korvel_add_test(NAME tst_desktop_speech SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_desktop_speech.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuiHelpers.h ${CMAKE_CURRENT_LIST_DIR}/DesktopCopies.h LIBS korvel_app LABELS gui speech)
  set_tests_properties(tst_desktop_speech PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;KORVEL_NO_SHELL=1;KORVEL_BLOCK_NAME=/korvel-test-tst_desktop_speech")
endif()

# The command & control window, its stored table, and the program's menu and start-up around it.
if(TARGET korvel_app)
  korvel_add_test(NAME tst_command_window SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_command_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuiHelpers.h LIBS korvel_app LABELS gui)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/tst_command_window-audio)
  set_tests_properties(tst_command_window PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;KORVEL_NO_SHELL=1;KORVEL_AUDIO=file:${CMAKE_CURRENT_BINARY_DIR}/tst_command_window-audio;KORVEL_BLOCK_NAME=/korvel-test-tst_command_window")
endif()

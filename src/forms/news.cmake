# The news check and the rich-text reader of the news viewer. The reader is a library of its own
# over QtGui alone, so it can be exercised without any window.
option(KORVEL_NEWS "Look for news on the news mirrors (off: the program never calls home)" ON)
add_library(korvel_richtext STATIC ${CMAKE_CURRENT_LIST_DIR}/RtfReader.cpp ${CMAKE_CURRENT_LIST_DIR}/RtfReader.h)
target_include_directories(korvel_richtext PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(korvel_richtext PUBLIC Qt6::Gui)

target_sources(korvel_forms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/NewsCheck.cpp ${CMAKE_CURRENT_LIST_DIR}/NewsCheck.h)
target_link_libraries(korvel_forms PUBLIC korvel_audio korvel_richtext)
if(NOT KORVEL_NEWS)
  target_compile_definitions(korvel_forms PRIVATE KORVEL_NO_NEWS)
endif()

# The rich-text reader of the news viewer: a library of its own over QtGui alone, so it can be
# exercised without any window.
add_library(korvel_richtext STATIC ${CMAKE_CURRENT_LIST_DIR}/RtfReader.cpp ${CMAKE_CURRENT_LIST_DIR}/RtfReader.h)
target_include_directories(korvel_richtext PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(korvel_richtext PUBLIC Qt6::Gui)
target_link_libraries(korvel_forms PUBLIC korvel_richtext)

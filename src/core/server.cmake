target_sources(korvel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Admission.cpp ${CMAKE_CURRENT_LIST_DIR}/Admission.h
  ${CMAKE_CURRENT_LIST_DIR}/ControlLink.cpp ${CMAKE_CURRENT_LIST_DIR}/ControlLink.h
  ${CMAKE_CURRENT_LIST_DIR}/LogLimiter.cpp ${CMAKE_CURRENT_LIST_DIR}/LogLimiter.h
  ${CMAKE_CURRENT_LIST_DIR}/Routing.cpp ${CMAKE_CURRENT_LIST_DIR}/Routing.h
  ${CMAKE_CURRENT_LIST_DIR}/ServerRole.cpp ${CMAKE_CURRENT_LIST_DIR}/ServerRole.h
  ${CMAKE_CURRENT_LIST_DIR}/ServerConfig.cpp ${CMAKE_CURRENT_LIST_DIR}/ServerConfig.h
)

# The program on Linux: main_window/main.cpp with the program's code and the Qt backend.
add_executable(quorb main_window/main.cpp)
target_link_libraries(quorb PRIVATE quorb_program quorb_forms_qt)
set_target_properties(quorb PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

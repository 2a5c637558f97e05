# The build loop benchmark: in a program folder of its own, with qorv beside it.
set(compile_loop_folder ${CMAKE_BINARY_DIR}/bench/compile_loop)
add_executable(compile_loop ${CMAKE_CURRENT_LIST_DIR}/compile_loop.cpp)
target_link_libraries(compile_loop PRIVATE marlinde_core)
set_target_properties(compile_loop PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${compile_loop_folder})
add_dependencies(compile_loop qorv)
add_custom_command(TARGET compile_loop POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:qorv> ${compile_loop_folder}/qorv)

# The statement grammar's parse tables: tools/lrgen turns grammar.rules into grammar65.cpp and the
# header of its codes, grammar_codes.h, in the build tree (with a readable state report beside
# them); both become part of qorvasm.
add_executable(lrgen ${PROJECT_SOURCE_DIR}/tools/lrgen/lrgen.cpp)
# A build tool: keep it out of the program folder.
set_target_properties(lrgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

set(GRAMMAR_RULES ${CMAKE_CURRENT_LIST_DIR}/grammar.rules)
set(GRAMMAR_TABLES ${CMAKE_CURRENT_BINARY_DIR}/grammar65.cpp)
set(GRAMMAR_CODES ${CMAKE_CURRENT_BINARY_DIR}/grammar_codes.h)
add_custom_command(
  OUTPUT ${GRAMMAR_TABLES} ${GRAMMAR_CODES}
  COMMAND lrgen ${GRAMMAR_RULES} ${GRAMMAR_TABLES} ${GRAMMAR_CODES} ${CMAKE_CURRENT_BINARY_DIR}/grammar65.output
  DEPENDS lrgen ${GRAMMAR_RULES}
  COMMENT "Generating the statement grammar's parse tables"
  VERBATIM)
target_sources(qorvasm PRIVATE ${GRAMMAR_TABLES} ${GRAMMAR_CODES})
target_include_directories(qorvasm PUBLIC ${CMAKE_CURRENT_BINARY_DIR})

# The generator's own checks: each rules file names the exit status and the message it must produce.
file(GLOB LRGEN_CHECKS ${PROJECT_SOURCE_DIR}/tools/lrgen/tests/*.rules)
foreach(rules ${LRGEN_CHECKS})
  get_filename_component(check ${rules} NAME_WE)
  add_test(NAME lrgen.${check}
           COMMAND ${CMAKE_COMMAND} -DLRGEN=$<TARGET_FILE:lrgen> -DRULES=${rules}
                   -DOUT=${CMAKE_CURRENT_BINARY_DIR}/lrgen_${check} -P ${PROJECT_SOURCE_DIR}/tools/lrgen/check.cmake)
endforeach()

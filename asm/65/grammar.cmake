# The statement grammar's parse tables: tools/lrgen turns grammar.rules into grammar65.cpp in the
# build tree (with a readable state report beside it), which becomes part of qorvasm.
add_executable(lrgen ${PROJECT_SOURCE_DIR}/tools/lrgen/lrgen.cpp)
# A build tool: keep it out of the program folder.
set_target_properties(lrgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

set(GRAMMAR_RULES ${CMAKE_CURRENT_LIST_DIR}/grammar.rules)
set(GRAMMAR_TABLES ${CMAKE_CURRENT_BINARY_DIR}/grammar65.cpp)
add_custom_command(
  OUTPUT ${GRAMMAR_TABLES}
  COMMAND lrgen ${GRAMMAR_RULES} ${GRAMMAR_TABLES} ${CMAKE_CURRENT_BINARY_DIR}/grammar65.output
  DEPENDS lrgen ${GRAMMAR_RULES}
  COMMENT "Generating the statement grammar's parse tables"
  VERBATIM)
target_sources(qorvasm PRIVATE ${GRAMMAR_TABLES})

# The generator's own checks: each rules file names the message it must produce.
file(GLOB LRGEN_CHECKS ${PROJECT_SOURCE_DIR}/tools/lrgen/tests/*.rules)
foreach(rules ${LRGEN_CHECKS})
  get_filename_component(check ${rules} NAME_WE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rules})
  file(STRINGS ${rules} expect REGEX "^# expect: " LIMIT_COUNT 1)
  string(REPLACE "# expect: " "" expect "${expect}")
  add_test(NAME lrgen.${check} COMMAND lrgen ${rules} ${CMAKE_CURRENT_BINARY_DIR}/lrgen_${check}.cpp)
  set_tests_properties(lrgen.${check} PROPERTIES PASS_REGULAR_EXPRESSION "${expect}")
endforeach()

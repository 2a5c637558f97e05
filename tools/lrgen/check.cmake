# One check of the parse-table generator: runs lrgen on RULES and compares its exit status and
# its message on standard error with the "# status:" and "# expect:" lines of the rules file.
#   cmake -DLRGEN=... -DRULES=... -DOUT=... -P check.cmake
file(STRINGS ${RULES} expect REGEX "^# expect: " LIMIT_COUNT 1)
string(REPLACE "# expect: " "" expect "${expect}")
file(STRINGS ${RULES} status REGEX "^# status: " LIMIT_COUNT 1)
string(REPLACE "# status: " "" status "${status}")
if(expect STREQUAL "" OR status STREQUAL "")
  message(FATAL_ERROR "${RULES}: needs a \"# expect:\" and a \"# status:\" line")
endif()
execute_process(COMMAND ${LRGEN} ${RULES} ${OUT}.cpp ${OUT}.h
                RESULT_VARIABLE result ERROR_VARIABLE message)
if(NOT result STREQUAL status)
  message(FATAL_ERROR "exit status ${result}, expected ${status}; message: ${message}")
endif()
if(NOT message MATCHES "${expect}")
  message(FATAL_ERROR "message does not match \"${expect}\": ${message}")
endif()

# Installs the build into a fresh prefix and checks what a user gets: the program folder with both
# programs and the help pages, the commands in bin, the desktop entry, and an installed qorv that
# assembles the example and a qorv-vice that converts its debug file. Run with -DBUILD=<build folder>
# -DSOURCE=<source folder> -DWORK=<scratch>.
cmake_minimum_required(VERSION 3.25)
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

function(require path)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

set(folder ${prefix}/lib/marlinde)
foreach(file qorv qorv-vice QORV.HTM OPCODES.HTM MARLINDE.HTM TEDREGS.HTM KEYS.HTM)
  require(${folder}/${file})
endforeach()
require(${prefix}/share/man/man1/qorv.1)

# A program finds its folder through its real file, so bin/qorv and bin/marlinde must lead there.
set(programs qorv qorv-vice)
if(EXISTS ${folder}/marlinde)
  list(APPEND programs marlinde)
  require(${prefix}/share/applications/marlinde.desktop)
  require(${prefix}/share/icons/hicolor/scalable/apps/marlinde.svg)
  file(READ ${prefix}/share/applications/marlinde.desktop desktop)
  if(NOT desktop MATCHES "\nExec=${prefix}/bin/marlinde %f\n")
    message(FATAL_ERROR "the desktop entry does not start the installed program:\n${desktop}")
  endif()
endif()
foreach(program ${programs})
  file(REAL_PATH ${prefix}/bin/${program} real)
  get_filename_component(real_folder ${real} DIRECTORY)
  file(REAL_PATH ${folder} expected_folder)
  if(NOT real_folder STREQUAL expected_folder)
    message(FATAL_ERROR "bin/${program} leads to ${real_folder}, not to the program folder")
  endif()
  foreach(file qorv QORV.HTM OPCODES.HTM)
    require(${real_folder}/${file})
  endforeach()
endforeach()

# The installed assembler, started through bin, assembles the example.
file(COPY ${SOURCE}/examples/hello.asm DESTINATION ${WORK}/example)
execute_process(COMMAND ${prefix}/bin/qorv hello.asm -g WORKING_DIRECTORY ${WORK}/example
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installed qorv failed on hello.asm (status ${status}):\n${output}")
endif()
file(READ ${WORK}/example/hello.bin head LIMIT 2 HEX)
if(NOT head STREQUAL "0110")
  message(FATAL_ERROR "hello.bin starts with ${head}, not with the load address $1001")
endif()
# And the installed converter turns its debug file into VICE monitor labels.
execute_process(COMMAND ${prefix}/bin/qorv-vice hello.dbg hello.vs WORKING_DIRECTORY ${WORK}/example
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(READ ${WORK}/example/hello.vs labels)
if(NOT status EQUAL 0 OR NOT labels MATCHES "^al C:[0-9a-f][0-9a-f][0-9a-f][0-9a-f] \\.")
  message(FATAL_ERROR "installed qorv-vice failed on hello.dbg (status ${status}):\n${output}${labels}")
endif()
file(REMOVE_RECURSE ${WORK})

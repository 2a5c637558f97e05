# Runs the instrumented program (QORV) on generated programs of ordinary code, so that PROFILE
# holds the counts of those runs alone, and stamps PROFILE/trained.
# cmake -DQORV=... -DPROFILE=... -DGENERATOR=gen_stress.py -DWORK=folder -P train.cmake
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(REMOVE_RECURSE ${PROFILE} ${WORK})  # counts add up from run to run: start from none

function(generate kind amount folder)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${GENERATOR} ${kind} ${amount} ${WORK}/${folder}
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()
function(assemble folder)
  execute_process(COMMAND ${QORV} ${ARGN} main.asm WORKING_DIRECTORY ${WORK}/${folder}
                  OUTPUT_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "training run in ${WORK}/${folder} (${ARGN}) ended with ${status}")
  endif()
endfunction()

generate(program 600 program)
generate(macros 200 macros)
generate(symbols 6000 symbols)
generate(source 1 source)
# The quiet build the editor's loop runs (twice, as it is by far the most frequent), and once with
# every output a build can ask for.
assemble(program -q)
assemble(program -q)
assemble(program -q -l -t -c -g -m)
assemble(macros -q)
assemble(symbols -q -s1)
assemble(source -q)
file(TOUCH ${PROFILE}/trained)

# Launches the shipped game headless three times and compares the dumps: two launches
# without --seed draw different rival cars, and a launch with the seed the first one
# logged repeats it exactly.
function(launch name)
  file(REMOVE_RECURSE ${DATA}/${name})
  execute_process(COMMAND ${GAME} --headless --frames 30 --data-dir ${DATA}/${name} --dump ${DATA}/${name}.json ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cellrally ${ARGN} exited with ${rc}\n${err}")
  endif()
  set(${name}_log "${err}" PARENT_SCOPE)
endfunction()

launch(first)
launch(second)
file(READ ${DATA}/first.json first)
file(READ ${DATA}/second.json second)
if(first STREQUAL second)
  message(FATAL_ERROR "two launches without --seed drew the same numbers")
endif()

string(REGEX MATCH "random seed ([0-9]+)" found "${first_log}")
if(NOT found)
  message(FATAL_ERROR "the first launch logged no seed:\n${first_log}")
endif()
launch(again --seed ${CMAKE_MATCH_1})
file(READ ${DATA}/again.json again)
if(NOT first STREQUAL again)
  message(FATAL_ERROR "--seed ${CMAKE_MATCH_1} did not repeat the launch that logged it")
endif()

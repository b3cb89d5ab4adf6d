# A window run (offscreen, for a picture) writes the game's lines to cellrally.log in the
# data directory and leaves the terminal to warnings and errors; a headless run keeps
# printing them.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${GAME} --level 0 --data-dir ${DATA} --screenshot ${DATA}/shot.png --at 0.5
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the window run exited with ${rc}\n${err}")
endif()
# Every line in the terminal is a warning or an error, from the very first.
string(REPLACE "\n" ";" lines "${err}")
foreach(l IN LISTS lines)
  if(NOT l STREQUAL "" AND NOT l MATCHES "^(warning|error): ")
    message(FATAL_ERROR "the window run printed an info line to the terminal: \"${l}\"\n${err}")
  endif()
endforeach()
set(line "GameManager: level 0 loads scene 1")
if(NOT EXISTS ${DATA}/cellrally.log)
  message(FATAL_ERROR "the window run wrote no ${DATA}/cellrally.log")
endif()
file(READ ${DATA}/cellrally.log log)
string(FIND "${log}" "${line}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "cellrally.log lacks \"${line}\":\n${log}")
endif()

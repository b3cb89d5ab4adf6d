# Runs a fixture scene headless and checks the dump lists its objects.
file(REMOVE ${OUT})
execute_process(
  COMMAND ${GAME} --headless --scene scenes/fixtures/basic.scene.json --seconds 1 --fixed-dt 0.0166667
          --data-dir ${DATA} --dump ${OUT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cellrally exited with ${rc}")
endif()
file(READ ${OUT} dump)
foreach(path "Camera" "Board/Cell A" "Board/Cell B")
  string(FIND "${dump}" "\"path\": \"${path}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the dump has no object ${path}")
  endif()
endforeach()

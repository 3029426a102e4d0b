# The game started where it cannot run: without a display, and on a content
# folder that is not whole. Each time it must end with an error, say what to do
# and keep the run in the log of the last runs.
# cmake -DGAME=<nightjam> -DSCRATCH=<folder> -DCONTENT=<content> -P StartupFailures.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/home ${SCRATCH}/empty)
set(env ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
        --unset=XDG_DATA_HOME --unset=XDG_CONFIG_HOME HOME=${SCRATCH}/home XDG_STATE_HOME=${SCRATCH}/state
        SDL_AUDIODRIVER=dummy)

function(expect_failure what expected)
  execute_process(COMMAND ${env} ${GAME} ${ARGN} RESULT_VARIABLE r ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 60)
  if(NOT r EQUAL 1)
    message(FATAL_ERROR "${what}: the game ended with '${r}', not 1\n${err}")
  endif()
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: the player is not told '${expected}':\n${err}")
  endif()
endfunction()

expect_failure("no display" "没有可以显示游戏窗口的屏幕" --content ${CONTENT})
expect_failure("content not whole" "游戏内容文件夹不完整" --content ${SCRATCH}/empty)

set(log ${SCRATCH}/state/nightjam/nightjam.log)
if(NOT EXISTS ${log})
  message(FATAL_ERROR "no log of the runs at ${log}")
endif()
file(READ ${log} text)
string(REGEX MATCHALL "=== nightjam [^\n]* ===\n" runs "${text}")
list(LENGTH runs n)
if(NOT n EQUAL 2 OR NOT text MATCHES "There is no display" OR NOT text MATCHES "Data/Chat/Characters.csv")
  message(FATAL_ERROR "the log does not hold both runs and their errors:\n${text}")
endif()
file(REMOVE_RECURSE ${SCRATCH})

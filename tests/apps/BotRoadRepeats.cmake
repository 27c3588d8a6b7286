# cmake -DCLIENT=ashfang -P BotRoadRepeats.cmake
# Plays the bot's road twice with the same seed and fixed time step, each on a fresh data folder
# of its own under the system's temporary folder, and compares what must repeat: the summary
# line and the closing verdict, and that neither run logs an error. Ports and the wall time may
# differ and are left out. A failed run leaves its folder for a look.
set(tmp "$ENV{TMPDIR}")
if(NOT tmp)
  set(tmp "/tmp")
endif()
execute_process(COMMAND mktemp -d "${tmp}/ashfang-bot-road-XXXXXXXX"
  OUTPUT_VARIABLE WORK OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE made)
if(NOT made EQUAL 0 OR NOT IS_DIRECTORY "${WORK}")
  message(FATAL_ERROR "no temporary folder for the bot's road")
endif()

function(play run out_summary out_verdict)
  execute_process(COMMAND "${CLIENT}" --headless --bot --seed 7 --fixed-dt 0.02 --frames 120000
      --data-dir "${WORK}/data-${run}"
    OUTPUT_FILE "${WORK}/out-${run}.txt" ERROR_FILE "${WORK}/err-${run}.txt" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${status} (see ${WORK})")
  endif()
  # A normal run logs no error (a manager the scene lacks, a hook left empty, ...).
  file(STRINGS "${WORK}/err-${run}.txt" errors REGEX "^\\[error\\]")
  if(errors)
    list(GET errors 0 first)
    message(FATAL_ERROR "run ${run} logged errors, the first: ${first} (see ${WORK})")
  endif()
  file(STRINGS "${WORK}/out-${run}.txt" lines)
  set(summary "")
  set(verdict "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^summary: ")
      set(summary "${line}")
    elseif(line MATCHES "^(done|incomplete|failed): ")
      set(verdict "${line}")
    endif()
  endforeach()
  if(verdict STREQUAL "")
    message(FATAL_ERROR "run ${run} printed no closing verdict (see ${WORK})")
  endif()
  set(${out_summary} "${summary}" PARENT_SCOPE)
  set(${out_verdict} "${verdict}" PARENT_SCOPE)
endfunction()

play(1 summary1 verdict1)
play(2 summary2 verdict2)
if(NOT summary1 STREQUAL summary2)
  message(FATAL_ERROR "the summaries differ (see ${WORK}):\n  ${summary1}\n  ${summary2}")
endif()
if(NOT verdict1 STREQUAL verdict2)
  message(FATAL_ERROR "the verdicts differ (see ${WORK}):\n  ${verdict1}\n  ${verdict2}")
endif()
# A fresh account's first menu opens the daily calendar; the bot claims it as a player would.
file(STRINGS "${WORK}/out-1.txt" claimed REGEX "^menu: daily reward claimed$")
if(NOT claimed)
  message(FATAL_ERROR "the bot left the daily reward unclaimed (see ${WORK})")
endif()
if(summary1 STREQUAL "")
  message(STATUS "no mission was played yet: ${verdict1}")
else()
  message(STATUS "${summary1}")
endif()
file(REMOVE_RECURSE "${WORK}")

# cmake -DCLIENT=ashfang -P BotCollectQuest.cmake
# A fresh account, as a newcomer would do it: the client lists the mission map's quests, then
# the bot plays the first collect quest of that list on the same data folder and must win it.
# A failed run leaves its folder for a look.
set(tmp "$ENV{TMPDIR}")
if(NOT tmp)
  set(tmp "/tmp")
endif()
execute_process(COMMAND mktemp -d "${tmp}/ashfang-bot-collect-XXXXXXXX"
  OUTPUT_VARIABLE WORK OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE made)
if(NOT made EQUAL 0 OR NOT IS_DIRECTORY "${WORK}")
  message(FATAL_ERROR "no temporary folder for the bot's road")
endif()
set(common --headless --seed 5 --fixed-dt 0.02 --frames 120000 --data-dir "${WORK}/data")

execute_process(COMMAND "${CLIENT}" ${common} --list-quests
  OUTPUT_FILE "${WORK}/list.txt" ERROR_FILE "${WORK}/list-err.txt" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "listing the quests exited with ${status} (see ${WORK})")
endif()
file(STRINGS "${WORK}/list.txt" lines)
set(quest "")
foreach(line IN LISTS lines)
  if(quest STREQUAL "" AND line MATCHES "^quest: ([^ ]+) \\(collect\\)$")
    set(quest "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(quest STREQUAL "")
  message(FATAL_ERROR "a fresh account's mission map lists no collect quest (see ${WORK})")
endif()

execute_process(COMMAND "${CLIENT}" ${common} --bot --quest "${quest}"
  OUTPUT_FILE "${WORK}/play.txt" ERROR_FILE "${WORK}/play-err.txt" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the bot's collect quest ${quest} exited with ${status} (see ${WORK})")
endif()
file(STRINGS "${WORK}/play.txt" played REGEX "^summary: ")
if(NOT played MATCHES "outcome victory")
  message(FATAL_ERROR "the bot did not win the collect quest ${quest}: ${played} (see ${WORK})")
endif()
message(STATUS "${played}")
file(REMOVE_RECURSE "${WORK}")

# cmake -DTOOL=ashfang-savecodec -P SavecodecRoundTrip.cmake
# Runs the save codec tool on files through standard input and output, in a folder of its own
# under the system's temporary folder, so that runs sharing a build tree never meet. A failed
# run leaves its folder for a look.
set(tmp "$ENV{TMPDIR}")
if(NOT tmp)
  set(tmp "/tmp")
endif()
execute_process(COMMAND mktemp -d "${tmp}/ashfang-savecodec-XXXXXXXX"
  OUTPUT_VARIABLE WORK OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE made)
if(NOT made EQUAL 0 OR NOT IS_DIRECTORY "${WORK}")
  message(FATAL_ERROR "no temporary folder for the round trip")
endif()
set(plain "[{\"$type\":\"QuestInfo, Ashfang\",\"Title\":\"Zażółć ☠\"}]\n")
file(WRITE "${WORK}/plain.json" "${plain}")
file(WRITE "${WORK}/key" "Kx7Qm2Vw9Tz4Rb8Np3Lc6Hd1Fs\n")
file(WRITE "${WORK}/other-key" "Kx7Qm2Vw9Tz4Rb8Np3Lc6Hd1Ft")
file(WRITE "${WORK}/settings.json" "{\"save_key\":\"Kx7Qm2Vw9Tz4Rb8Np3Lc6Hd1Fs\"}")

function(run expected_status input output)
  execute_process(COMMAND "${TOOL}" ${ARGN}
    INPUT_FILE "${WORK}/${input}" OUTPUT_FILE "${WORK}/${output}" ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "ashfang-savecodec ${ARGN}: status ${status}, expected ${expected_status} (in ${WORK})\n${errors}")
  endif()
endfunction()

function(expect_same a b)
  file(READ "${WORK}/${a}" left)
  file(READ "${WORK}/${b}" right)
  if(NOT left STREQUAL right)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

# A key file and the settings file name the same key.
run(0 plain.json cipher encrypt --key-file "${WORK}/key")
run(0 cipher deciphered decrypt --settings "${WORK}/settings.json")
expect_same(plain.json deciphered)
run(1 cipher wrong decrypt --key-file "${WORK}/other-key")
run(1 plain.json damaged decrypt --key-file "${WORK}/key")

run(0 plain.json packed compress)
run(0 packed unpacked decompress)
expect_same(plain.json unpacked)
run(1 plain.json junk decompress)

run(2 plain.json usage encrypt --key-file)
run(2 plain.json usage scramble)
run(2 plain.json usage encrypt --settings "${WORK}/no-such-settings.json")

file(REMOVE_RECURSE "${WORK}")

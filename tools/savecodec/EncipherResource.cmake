# cmake -DTOOL=... -DSETTINGS=... -DINPUT=... -DOUTPUT=... -P EncipherResource.cmake
# Writes OUTPUT only when the tool succeeds, so a failed step never leaves a stale or half file.
foreach(var TOOL SETTINGS INPUT OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EncipherResource: ${var} is not set")
  endif()
endforeach()

set(partial "${OUTPUT}.partial")
execute_process(
  COMMAND "${TOOL}" encrypt --settings "${SETTINGS}"
  INPUT_FILE "${INPUT}"
  OUTPUT_FILE "${partial}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${partial}" "${OUTPUT}")
  message(FATAL_ERROR "EncipherResource: enciphering ${INPUT} failed (${status})")
endif()
file(RENAME "${partial}" "${OUTPUT}")

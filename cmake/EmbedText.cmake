# cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -DHEADER=include -P EmbedText.cmake
# Writes a source file that holds INPUT's text as the constant SYMBOL, so a packaged resource
# travels inside the program instead of beside it.
foreach(var INPUT OUTPUT SYMBOL HEADER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedText: ${var} is not set")
  endif()
endforeach()
file(READ "${INPUT}" text)
if(text MATCHES "\\)ashfang\"")
  message(FATAL_ERROR "EmbedText: ${INPUT} holds the raw-string delimiter")
endif()
file(WRITE "${OUTPUT}.partial" "#include \"${HEADER}\"\n\nconst char* const ${SYMBOL} = R\"ashfang(${text})ashfang\";\n")
file(RENAME "${OUTPUT}.partial" "${OUTPUT}")

# Read by the "fuzz" preset at the top-level project() call: it includes this folder's list once
# the whole tree's targets are defined, so that the fuzz targets build beside everything else
# without the top-level list naming them.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${CMAKE_SOURCE_DIR}/fuzz/CMakeLists.txt)

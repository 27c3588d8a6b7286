# ThreadSanitizer builds (the tsan preset, scripts/tsan): every target of the tree.
option(ASHFANG_TSAN "Build with ThreadSanitizer" OFF)
if(ASHFANG_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# g++ has sized deallocation on in C++14 and later; clang++ only when asked.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fsized-deallocation)
endif()

# Shared settings for every target built from our own sources.
function(ashfang_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
  target_compile_definitions(${target} PUBLIC GLM_ENABLE_EXPERIMENTAL GLM_FORCE_DEPTH_ZERO_TO_ONE)
endfunction()

# ashfang_library(NAME ashfang_engine DEPS ...): one static library from every .cpp of the
# calling folder. Sub-folders are targets of their own, unless RECURSE says they are only the
# folder's sources grouped by concern.
function(ashfang_library)
  cmake_parse_arguments(ARG "RECURSE" "NAME" "DEPS;PRIVATE_DEPS" ${ARGN})
  set(glob GLOB)
  if(ARG_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(${glob} headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${ARG_NAME} STATIC ${sources} ${headers})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  ashfang_warnings(${ARG_NAME})
endfunction()

# ashfang_test(NAME test_engine DEPS ...): one GoogleTest program from every .cpp of the
# calling folder (and of its sub-folders with RECURSE), its cases discovered by CTest.
function(ashfang_test)
  cmake_parse_arguments(ARG "RECURSE" "NAME" "DEPS" ${ARGN})
  set(glob GLOB)
  if(ARG_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock ashfang_test_main)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  ashfang_warnings(${ARG_NAME})
  # Each test carries its binary's name as a label, so that a preset can pick whole binaries.
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ASHFANG_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS ${ARG_NAME})
endfunction()

# ashfang_bench(NAME bench_engine SOURCES ... DEPS ...)
function(ashfang_bench)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  ashfang_warnings(${ARG_NAME})
endfunction()

# wr_library(NAME DEPS...): one static library per source folder, from every .cpp in it.
function(wr_library name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    # A folder with headers only so far.
    add_library(wr_${name} INTERFACE)
    target_include_directories(wr_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(wr_${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(wr_${name} STATIC ${_srcs})
  target_include_directories(wr_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(wr_${name} PRIVATE ${WR_WARNINGS})
  target_link_libraries(wr_${name} PUBLIC ${ARGN})
endfunction()

# wr_test(NAME SOURCES... LIBS ...): one GoogleTest program, registered with CTest.
function(wr_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${WR_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  # No session bus: the games the tests start keep their keys in files, never in the
  # desktop's secret store of whoever runs the tests.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "WR_SOURCE_DIR=${PROJECT_SOURCE_DIR};WR_BINARY_DIR=${PROJECT_BINARY_DIR};DBUS_SESSION_BUS_ADDRESS="
    LABELS "${T_LABELS}")
endfunction()

# wr_bench(NAME SOURCES... LIBS ... [OWN_MAIN]): one benchmark program. Without OWN_MAIN it
# is a Google Benchmark program; with it, a program of its own that prints its figures.
function(wr_bench name)
  cmake_parse_arguments(B "OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_compile_options(${name} PRIVATE ${WR_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  if(NOT B_OWN_MAIN)
    target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
  endif()
endfunction()

# wr_fuzzer(NAME SOURCE LIBS...): a libFuzzer target.
function(wr_fuzzer name source)
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${WR_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# wr_add_subfolders([EXCEPT name...]): every subfolder with a CMakeLists.txt of its own.
function(wr_add_subfolders)
  cmake_parse_arguments(A "" "" "EXCEPT" ${ARGN})
  file(GLOB _children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${_children})
    get_filename_component(_name ${child} NAME)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt AND NOT _name IN_LIST A_EXCEPT)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

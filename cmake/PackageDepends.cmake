# Read by cpack. The program loads libcurl itself (dlopen), so dpkg-shlibdeps cannot see
# it: the package depends on the libcurl4 that has every function the program looks up,
# by the names in the program and the versions in libcurl4's symbols file.
if(CPACK_GENERATOR STREQUAL "DEB")
  file(STRINGS ${CPACK_WR_PROGRAM} _names REGEX "^curl_[a-z_]+$")
  execute_process(COMMAND dpkg-query --control-show libcurl4 symbols
    OUTPUT_VARIABLE _symbols RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0 OR NOT _names)
    message(FATAL_ERROR "the libcurl functions of ${CPACK_WR_PROGRAM} or libcurl4's symbols were not found")
  endif()
  set(_needed 0)
  foreach(_name IN LISTS _names)
    if(NOT _symbols MATCHES "\n ${_name}@[A-Za-z0-9_]+ ([^ \n]+)")
      message(FATAL_ERROR "libcurl4 has no ${_name}")
    endif()
    if(CMAKE_MATCH_1 VERSION_GREATER _needed)
      set(_needed ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= ${_needed})")
endif()

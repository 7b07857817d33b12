if(WR_SANITIZE)
  set(_wr_san_flags -fsanitize=${WR_SANITIZE} -fno-omit-frame-pointer)
  # The first report ends the program, so that a test or a run fails on it.
  list(APPEND _wr_san_flags -fno-sanitize-recover=all)
  add_compile_options(${_wr_san_flags})
  add_link_options(-fsanitize=${WR_SANITIZE})
endif()
if(WR_FUZZ)
  # Every object file gets coverage instrumentation; only fuzz targets link the libFuzzer driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Sources built on Beast and Asio take minutes each to compile with optimization under a
# sanitizer; in the sanitizer and fuzz builds they compile without it, in half the time.
function(wr_heavy_sources)
  if(WR_SANITIZE OR WR_FUZZ)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS -O0)
  endif()
endfunction()

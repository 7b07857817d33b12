# Warnings are errors in our own code; third-party headers come from system paths.
set(WR_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 reports false positives inside Boost.Asio and coroutine frames, and (-Wrestrict)
  # in std::string's copies at -O3, which the benchmarks' Release build uses.
  list(APPEND WR_WARNINGS -Wno-maybe-uninitialized -Wno-dangling-reference -Wno-array-bounds -Wno-stringop-overflow
       -Wno-restrict)
endif()
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND WR_WARNINGS -Wno-unused-private-field -Wno-gnu-zero-variadic-macro-arguments)
endif()
if(WR_SANITIZE MATCHES "thread" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ warns that ThreadSanitizer does not model Asio's atomic_thread_fence.
  list(APPEND WR_WARNINGS -Wno-tsan)
endif()

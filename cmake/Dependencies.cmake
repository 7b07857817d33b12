# Debian packages installed by scripts/setup.
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc)
find_package(spdlog REQUIRED)
find_package(Boost 1.81 EXACT REQUIRED)
# Boost's internal assertions are off in every build, as NDEBUG turns them off in Release:
# the test and play builds keep our own assert()s, but Beast 1.81's HTTP parser asserts
# a wrong assumption (a chunked answer's final chunk line ending one read, then a read of
# one byte) and would abort the program on a server's answer. One definition for the
# whole project, so every object instantiates Beast's templates alike.
add_compile_definitions(BOOST_DISABLE_ASSERTS)
find_package(PkgConfig REQUIRED)
# libsecret's headers only: the library is loaded at run time (src/platform/SecretServiceVault.cpp).
pkg_check_modules(LIBSECRET REQUIRED libsecret-1)
if(WR_FRONTEND)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image SDL2_mixer)
  pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
  pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
endif()
if(WR_TESTS OR WR_BENCH)
  find_package(GTest REQUIRED)
endif()
if(WR_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The Debian package of the game (./wr package): made by CPack from the main build's own
# programs, so a package costs an install and a compression, not a build.

# The version and the release date come from the package's changelog.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog _wr_changelog)
list(GET _wr_changelog 0 _wr_first)
string(REGEX REPLACE "^wordrace \\(([^)]+)\\).*" "\\1" WR_VERSION "${_wr_first}")
foreach(_line ${_wr_changelog})
  if(_line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    set(_day ${CMAKE_MATCH_1})
    set(_year ${CMAKE_MATCH_3})
    set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND _months ${CMAKE_MATCH_2} _month)
    math(EXPR _month "${_month} + 1")
    string(REGEX REPLACE "^([0-9])$" "0\\1" _month "${_month}")
    string(REGEX REPLACE "^([0-9])$" "0\\1" _day "${_day}")
    set(WR_RELEASE_DATE "${_year}-${_month}-${_day}")
    break()
  endif()
endforeach()
if(NOT WR_VERSION OR NOT WR_RELEASE_DATE)
  message(FATAL_ERROR "packaging/changelog: no version or date in its first entry")
endif()

# The metadata's web addresses: the screenshots are docs/screens below the homepage.
set(WR_HOMEPAGE "https://wordrace.invalid/" CACHE STRING "The game's homepage, ending in /")
set(WR_SCREENS_URL "${WR_HOMEPAGE}docs/screens/")

# Files the package holds that the build makes: the manual pages and the changelog
# compressed as Debian wants them, the copyright with the font's licence, the server's
# dictionary cut to the five-letter words it reads, and the desktop files.
set(_pkg ${PROJECT_BINARY_DIR}/package)
configure_file(${PROJECT_SOURCE_DIR}/packaging/wordrace.6 ${_pkg}/wordrace.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/wordrace-server.6 ${_pkg}/wordrace-server.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/wordrace.metainfo.xml.in ${_pkg}/com.quarnel.wordgame.metainfo.xml @ONLY)
# The installed entry names the program by its full path: /usr/games is not on every PATH.
file(READ ${PROJECT_SOURCE_DIR}/packaging/wordrace.desktop _wr_entry)
string(REPLACE "\nExec=wordrace " "\nExec=/usr/${WR_INSTALL_BINDIR}/wordrace " _wr_entry "${_wr_entry}")
string(REPLACE "\nTryExec=wordrace\n" "\nTryExec=/usr/${WR_INSTALL_BINDIR}/wordrace\n" _wr_entry "${_wr_entry}")
file(GENERATE OUTPUT ${_pkg}/wordrace.desktop CONTENT "${_wr_entry}")

set(_made)
foreach(_page wordrace.6 wordrace-server.6)
  add_custom_command(OUTPUT ${_pkg}/${_page}.gz
    COMMAND gzip -9nc ${_pkg}/${_page} > ${_pkg}/${_page}.gz
    DEPENDS ${_pkg}/${_page} VERBATIM)
  list(APPEND _made ${_pkg}/${_page}.gz)
endforeach()
add_custom_command(OUTPUT ${_pkg}/changelog.gz
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${_pkg}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_command(OUTPUT ${_pkg}/copyright
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PROJECT_SOURCE_DIR}/packaging/copyright.in
    -DLICENSE=${PROJECT_SOURCE_DIR}/assets/fonts/OFL.txt -DOUTPUT=${_pkg}/copyright
    -P ${PROJECT_SOURCE_DIR}/cmake/Copyright.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_SOURCE_DIR}/assets/fonts/OFL.txt
    ${PROJECT_SOURCE_DIR}/cmake/Copyright.cmake)
# A guess is a word of exactly five letters: the server reads no other line.
add_custom_command(OUTPUT ${_pkg}/dictionary.txt
  COMMAND sh -c "LC_ALL=C.UTF-8 grep -xE '.{5}' \"$1\" > \"$2\"" sh
    ${PROJECT_SOURCE_DIR}/assets/words/dictionary.txt ${_pkg}/dictionary.txt
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/words/dictionary.txt VERBATIM)
list(APPEND _made ${_pkg}/changelog.gz ${_pkg}/copyright ${_pkg}/dictionary.txt)
add_custom_target(package_files ALL DEPENDS ${_made})

# What goes where. The programs and the module bind every symbol at load time (Debian's
# hardening), and lose their symbol tables and tool notes when installed.
set(_wr_binaries wordrace wordrace-server wordrace-window)
foreach(_target ${_wr_binaries})
  target_link_options(${_target} PRIVATE "LINKER:-z,relro,-z,now")
endforeach()
install(TARGETS wordrace wordrace-server RUNTIME DESTINATION ${WR_INSTALL_BINDIR})
install(TARGETS wordrace-window LIBRARY DESTINATION ${WR_INSTALL_MODULEDIR})
install(CODE "set(_wr_strip ${CMAKE_STRIP})
  set(_wr_stripped ${WR_INSTALL_BINDIR}/wordrace ${WR_INSTALL_BINDIR}/wordrace-server
    ${WR_INSTALL_MODULEDIR}/wordrace-window.so)")
install(CODE [[
  foreach(_file IN LISTS _wr_stripped)
    execute_process(COMMAND ${_wr_strip} --remove-section=.comment --remove-section=.note
      "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${_file}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
]])
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/fonts DESTINATION ${WR_INSTALL_DATADIR}/assets
  FILES_MATCHING PATTERN "*.ttf")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/sounds DESTINATION ${WR_INSTALL_DATADIR}/assets
  FILES_MATCHING PATTERN "*.wav")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/avatars DESTINATION ${WR_INSTALL_DATADIR}/assets
  FILES_MATCHING PATTERN "*.png")
install(FILES ${_pkg}/dictionary.txt ${PROJECT_SOURCE_DIR}/server/data/answers.txt
  DESTINATION ${WR_INSTALL_DATADIR}/server)
install(FILES ${_pkg}/wordrace.desktop DESTINATION share/applications)
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${_pkg}/com.quarnel.wordgame.metainfo.xml DESTINATION share/metainfo)
install(FILES ${_pkg}/wordrace.6.gz ${_pkg}/wordrace-server.6.gz DESTINATION share/man/man6)
install(FILES ${_pkg}/changelog.gz ${_pkg}/copyright DESTINATION share/doc/wordrace)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides
  RENAME wordrace)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wordrace)
set(CPACK_PACKAGE_VERSION ${WR_VERSION})
set(CPACK_PACKAGE_CONTACT "The wordrace developers <developers@wordrace.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${WR_HOMEPAGE})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Dependencies from the shared libraries the programs and the module link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program loads libsecret itself, when a session bus runs, to keep the token's key in
# the desktop's secret store; without it the key stays in its file.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsecret-1-0")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Persian five-letter word race")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A hidden Persian word of five letters is guessed row by row on a Persian
keyboard; each guess is scored letter by letter. Play alone a few tries a
day, or race a rival on the same word against a league clock in one of
three leagues, with hints bought with gold, levels, leaderboards and
avatars.
.
The package holds the game, in a window or headless, and wordrace-server,
the development game server that the game starts by itself when no other
server is set, so that the whole game plays on one machine.")
include(CPack)

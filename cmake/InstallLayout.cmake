# Where the installed game keeps its parts, below the install prefix. The programs find
# the other parts relative to their own folder, so an unpacked package runs from any root.
set(WR_INSTALL_BINDIR games)
# The window module, loaded by the program only: in the architecture's library folder
# (lib/x86_64-linux-gnu/wordrace on Debian), private to the game.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(WR_INSTALL_MODULEDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/wordrace)
else()
  set(WR_INSTALL_MODULEDIR lib/wordrace)
endif()
set(WR_INSTALL_DATADIR share/wordrace)    # assets/ for the game, server/ for the server's words
file(RELATIVE_PATH WR_MODULE_FROM_BIN /${WR_INSTALL_BINDIR} /${WR_INSTALL_MODULEDIR})
file(RELATIVE_PATH WR_DATA_FROM_BIN /${WR_INSTALL_BINDIR} /${WR_INSTALL_DATADIR})

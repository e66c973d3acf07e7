# Where `cmake --install` puts things. Included before the program folders, which install into
# QUORIN_DATA_INSTALL_DIR.
#
# The programs look for their data (the standard configuration, the skins, the Contact ID table)
# next to the executable first, then in the data folder of the prefix they were configured with
# (QUORIN_INSTALL_DATADIR, compiled in). So:
#   - Linux and the other Unix systems: bin/ and share/quorin/, the usual tree;
#   - Windows: the data goes next to the executable, where a Windows program keeps it;
#   - the build tree: the build copies the data next to each program.

# A Linux package installs into /usr, and the compiled-in data folder has to match the place the
# package puts the data; so on Linux the prefix defaults to /usr instead of /usr/local. Give
# -DCMAKE_INSTALL_PREFIX=... at configure time to install elsewhere (--prefix at install time
# moves the files but not the folder the programs look in).
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(CMAKE_INSTALL_PREFIX "/usr" CACHE PATH "Install path prefix" FORCE)
endif()

include(GNUInstallDirs)

if(WIN32)
    set(QUORIN_DATA_INSTALL_DIR "${CMAKE_INSTALL_BINDIR}")
else()
    set(QUORIN_DATA_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/quorin")
endif()

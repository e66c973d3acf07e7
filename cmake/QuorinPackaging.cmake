# The package: `cpack -G DEB` in a release build (scripts/package.sh builds and checks one).
# Included last, after every install() rule.
#
# The Debian package's dependencies are computed by dpkg-shlibdeps from the libraries the
# programs link (Qt 6, QtKeychain and what they need), so they follow the build machine's
# distribution; only what no linker sees is named here.

set(CPACK_PACKAGE_NAME "quorin-studio")
set(CPACK_PACKAGE_VENDOR "QUORIN")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_CONTACT "QUORIN <support@quorin.example>")
set(CPACK_PACKAGE_DESCRIPTION [[
QUORIN Studio is the installer's software for QUORIN-64 security panels:
 - quorin-configurator: reads, edits and writes a panel's configuration
   over a serial port or the remote programming server (GPRS), reads its
   event journal, shows its live state and updates its firmware;
 - quorin-bootloader: writes the built-in firmware into Zephyra WiFi devices;
 - quorin: the same operations from the command line, for scripts;
 - quorin-panel-sim: a virtual panel for trying the programs without one.
Serial ports need the user to be a member of the dialout group.]])
set(CPACK_STRIP_FILES ON)
# The package installs where the programs look for their data (cmake/QuorinInstall.cmake).
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(CPACK_GENERATOR "DEB")
else()
    set(CPACK_GENERATOR "ZIP")
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no linker names them: Qt's own dialog texts in Ukrainian, the Wayland
# platform (X11 comes with Qt's GUI library), a keyring for the saved GPRS passwords.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring | kwalletmanager")

# Maintainer scripts: refresh the desktop, MIME and icon caches after install and removal.
set(QUORIN_PACKAGE_DATADIR "${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}")
foreach(script IN ITEMS postinst postrm)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/${script}.in
                   ${PROJECT_BINARY_DIR}/packaging/debian/${script} @ONLY)
    list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/packaging/debian/${script})
endforeach()
# The fleet server's settings are the administrator's: kept over upgrades, asked about when both
# sides changed them.
list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# postinst makes the fleet server's system user.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser")

# What Debian asks of every package besides the programs: the copyright in the machine-readable
# format and the changelog, compressed as dpkg's tools leave it (gzip -9n: no name, no time, so
# the package builds the same twice). The changelog's date is the build's (or
# SOURCE_DATE_EPOCH's).
if(CPACK_GENERATOR STREQUAL "DEB")
    set(QUORIN_PACKAGE_CONTACT "${CPACK_PACKAGE_CONTACT}")
    string(TIMESTAMP QUORIN_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
    set(doc ${PROJECT_BINARY_DIR}/packaging/debian)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${doc}/copyright @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${doc}/changelog @ONLY)
    # At configure time: the package is made from whichever targets were built.
    execute_process(COMMAND gzip -9n -c ${doc}/changelog OUTPUT_FILE ${doc}/changelog.gz
                    COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${doc}/copyright ${doc}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
endif()

include(CPack)

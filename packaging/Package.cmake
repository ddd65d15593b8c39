# SPDX-License-Identifier: MIT
# The Debian package: cpack -G DEB in a build tree (README: "Debian package"). Its libraries
# come from the binaries (dpkg-shlibdeps); the rest is what the programs start or load.
set(CPACK_PACKAGE_NAME lumisca)
set(CPACK_PACKAGE_VENDOR "The Lumisca developers")
set(CPACK_PACKAGE_CONTACT "${LUMISCA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find the network storage devices on the LAN")
set(CPACK_PACKAGE_DESCRIPTION
    "Lumisca finds the network storage devices of one product family on the local
network and takes you to the one you choose: its web administration page or
its shared storage in your file manager. It searches three ways at once (a UDP
broadcast query, SSDP on a private multicast group, and SSDP again from every
local address) and lists what answers in a small window.

lumisca-scan runs the same search from the command line and prints a table,
JSON, or one line per change of the device list.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
# A staged install (DESTDIR) into /usr, so that the install step leaves the capability to
# postinst.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The revision of debian/changelog, so that both ways of building give lumisca_VERSION-1.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# One package of the programs' files and the Debian-only ones (component "debian").
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUMISCA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# setcap for postinst; the Qt platform plugins, which Qt loads at run time. Log In and
# My Storage open through xdg-open and unmount through gio; Qt's own texts in the user's
# language, the window on Wayland; the fonts stand in for the layout's faces (Tahoma, the
# Chinese and Japanese ones).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcap2-bin, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-utils, libglib2.0-bin, qt6-translations-l10n, qt6-wayland, fonts-dejavu-core, fonts-wine, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-arphic-uming, fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

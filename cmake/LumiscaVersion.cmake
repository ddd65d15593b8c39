# SPDX-License-Identifier: MIT
# One version number, project(VERSION), for every program and document: targets that print it
# link lumisca_version and include "lumisca/Version.h". Beside it the one reverse-DNS
# application id of the desktop entry, the metainfo, the icons and the window.
set(LUMISCA_APP_ID org.lumisca.Lumisca)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in
               ${PROJECT_BINARY_DIR}/generated/lumisca/Version.h @ONLY)
add_library(lumisca_version INTERFACE)
target_include_directories(lumisca_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

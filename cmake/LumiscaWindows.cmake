# SPDX-License-Identifier: MIT
# What every Windows build of the tree shares: the oldest Windows it runs on (10), Windows
# headers without their rarely used parts and min/max macros, and Winsock under Asio.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 WIN32_LEAN_AND_MEAN NOMINMAX UNICODE
                        _UNICODE)
set_property(TARGET Boost::headers APPEND PROPERTY INTERFACE_LINK_LIBRARIES ws2_32 mswsock)

# lumisca_windows_manifest(TARGET): the program asks for no elevation (its manifest says
# asInvoker), so that it runs as the user starts it.
enable_language(RC)
set(LUMISCA_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/windows/lumisca.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/manifest.rc.in
               ${CMAKE_BINARY_DIR}/lumisca-manifest.rc @ONLY)
function(lumisca_windows_manifest target)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/lumisca-manifest.rc)
endfunction()

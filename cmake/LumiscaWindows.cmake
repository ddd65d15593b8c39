# SPDX-License-Identifier: MIT
# What every Windows build of the tree shares: the oldest Windows it runs on (10), Windows
# headers without their rarely used parts and min/max macros, and Winsock under Asio.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 WIN32_LEAN_AND_MEAN NOMINMAX UNICODE
                        _UNICODE)
set_property(TARGET Boost::headers APPEND PROPERTY INTERFACE_LINK_LIBRARIES ws2_32 mswsock)

# SPDX-License-Identifier: MIT
# Run by `cmake --install` with lumisca_helper and lumisca_grant set: gives the installed
# port-67 helper (and no other file) cap_net_bind_service, so that the broadcast search can
# bind port 67 without root. Without it the programs still run; their SSDP searches find the
# devices that answer them.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  message(STATUS "Staged install: the package's install script grants the right to bind port 67")
  return()
endif()
execute_process(COMMAND ${lumisca_grant} ${lumisca_helper}
                RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed)
  message(WARNING "${lumisca_helper} did not get cap_net_bind_service "
                  "(${why}setcap from libcap2-bin and readelf, run as root): the broadcast "
                  "search cannot bind port 67; the SSDP searches go on")
else()
  message(STATUS "Granted ${lumisca_helper} cap_net_bind_service, so that the broadcast "
                 "search can bind port 67")
endif()

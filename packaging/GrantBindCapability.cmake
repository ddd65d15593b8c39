# SPDX-License-Identifier: MIT
# Run by `cmake --install` with lumisca_program set: lets the installed program's broadcast
# search bind port 67 without root. Without the capability the program still runs; its SSDP
# searches find the devices that answer them.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  message(STATUS "Staged install: the package's install script grants the right to bind port 67")
  return()
endif()
find_program(lumisca_setcap setcap PATHS /usr/sbin /sbin NO_CACHE)
if(lumisca_setcap)
  execute_process(COMMAND ${lumisca_setcap} cap_net_bind_service+ep ${lumisca_program}
                  RESULT_VARIABLE failed ERROR_VARIABLE why)
endif()
if(NOT lumisca_setcap OR failed)
  message(WARNING "${lumisca_program} did not get cap_net_bind_service "
                  "(${why}setcap from libcap2-bin, run as root): its broadcast search cannot "
                  "bind port 67; the SSDP searches go on")
else()
  message(STATUS "Granted ${lumisca_program} cap_net_bind_service, so that its broadcast "
                 "search can bind port 67")
endif()

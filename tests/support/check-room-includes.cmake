# SPDX-License-Identifier: MIT
# cmake -DDISCOVERY_DIR=DIR -P check-room-includes.cmake
# discovery's rooms depend one way: log, devices, protocol, workers, reach, then the coordinator
# (the files at the top of discovery/), then the diagnosis. A file may include its own room's
# headers and those of the rooms before it, never one after it; nothing in discovery/ includes
# Qt or the folders above it (app, skin, layout, tools, tests).
set(order log devices protocol workers reach . diagnosis)

function(room_rank path out)
  set(room .)
  if(path MATCHES "^([a-z]+)/")
    set(room ${CMAKE_MATCH_1})
  endif()
  list(FIND order ${room} rank)
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${DISCOVERY_DIR} ${DISCOVERY_DIR}/*.h ${DISCOVERY_DIR}/*.cpp)
list(LENGTH sources checked)
if(checked EQUAL 0)
  message(FATAL_ERROR "no sources in ${DISCOVERY_DIR}")
endif()
set(wrong "")
foreach(source ${sources})
  room_rank(${source} rank)
  if(rank EQUAL -1)
    list(APPEND wrong "${source} lies in no room")
    continue()
  endif()
  file(STRINGS ${DISCOVERY_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(line MATCHES "#[ \t]*include[ \t]*[<\"](Q|qt|app/|skin/|layout/|tools/|tests/|resources/)")
      list(APPEND wrong "${source} includes what discovery may not: ${line}")
    elseif(line MATCHES "#[ \t]*include[ \t]*\"discovery/([^\"]+)\"")
      room_rank(${CMAKE_MATCH_1} included)
      if(included EQUAL -1)
        list(APPEND wrong "${source} includes a file in no room: ${line}")
      elseif(included GREATER rank)
        list(APPEND wrong "${source} includes a room above its own: ${line}")
      endif()
    endif()
  endforeach()
endforeach()

if(wrong)
  list(JOIN wrong "\n  " lines)
  message(FATAL_ERROR "discovery's rooms:\n  ${lines}")
endif()
message(STATUS "${checked} files of discovery/ include only their own room and those below it")

# SPDX-License-Identifier: MIT
# The build machine's header-only libraries (Boost, CLI11, nlohmann-json) for a cross build:
# one folder that holds links to their header folders and nothing else, so that the build
# machine's C library headers in /usr/include never hide the target's.
set(LUMISCA_CROSS_INCLUDE "${CMAKE_BINARY_DIR}/cross-include")
set(_lumisca_cross_packages "${CMAKE_BINARY_DIR}/cross-packages")
file(MAKE_DIRECTORY "${LUMISCA_CROSS_INCLUDE}" "${_lumisca_cross_packages}")
foreach(_folder boost CLI nlohmann)
  if(EXISTS "/usr/include/${_folder}" AND NOT EXISTS "${LUMISCA_CROSS_INCLUDE}/${_folder}")
    file(CREATE_LINK "/usr/include/${_folder}" "${LUMISCA_CROSS_INCLUDE}/${_folder}" SYMBOLIC)
  endif()
endforeach()

# Boost: FindBoost reads the version from the header folder it is given.
set(Boost_NO_BOOST_CMAKE ON)
set(Boost_INCLUDE_DIR "${LUMISCA_CROSS_INCLUDE}" CACHE PATH "Boost headers for the cross build")

# CLI11 and nlohmann-json: a package file that names the linked folder, beside the library's
# own version file, so that find_package works unchanged.
foreach(_entry
    "CLI11;CLI11::CLI11;/usr/share/cmake/CLI11/CLI11ConfigVersion.cmake"
    "nlohmann_json;nlohmann_json::nlohmann_json;/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake")
  list(GET _entry 0 _name)
  list(GET _entry 1 _target)
  list(GET _entry 2 _version_file)
  if(EXISTS "${_version_file}")
    file(COPY "${_version_file}" DESTINATION "${_lumisca_cross_packages}")
    file(WRITE "${_lumisca_cross_packages}/${_name}Config.cmake"
         "if(NOT TARGET ${_target})\n"
         "  add_library(${_target} INTERFACE IMPORTED)\n"
         "  set_target_properties(${_target} PROPERTIES\n"
         "    INTERFACE_INCLUDE_DIRECTORIES \"${LUMISCA_CROSS_INCLUDE}\")\n"
         "endif()\n")
    set(${_name}_DIR "${_lumisca_cross_packages}" CACHE PATH "${_name} for the cross build")
  endif()
endforeach()

if(WIN32 AND NOT LUMISCA_DISCOVERY_ONLY)
  include(LumiscaQtWindows)
endif()

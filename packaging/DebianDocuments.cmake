# SPDX-License-Identifier: MIT
# The two documents a Debian package carries in /usr/share/doc/lumisca, written at configure
# time from the project's own: the changelog in Debian's form from the first entry of
# CHANGELOG.md, and the copyright file in Debian's machine-readable form from LICENSE.

# lumisca_debian_changelog(CHANGELOG.md TARGET)
function(lumisca_debian_changelog markdown target)
  file(READ ${markdown} text)
  # The first released entry: from after its heading to the next heading. (A CMake "." matches
  # line ends.)
  string(REGEX MATCH "\n## [0-9][^\n]*\n(.*)" first "\n${text}")
  string(REGEX REPLACE "\n## .*" "" notes "${CMAKE_MATCH_1}")
  string(STRIP "${notes}" notes)
  string(REPLACE "`" "" notes "${notes}")
  string(REGEX REPLACE "(^|\n)- " "\\1  * " notes "${notes}")
  string(REGEX REPLACE "\n  ([^ *])" "\n    \\1" notes "${notes}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${LUMISCA_RELEASE_DATE}
                  OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  file(WRITE ${target} "lumisca (${PROJECT_VERSION}) unstable; urgency=medium\n\n${notes}\n\n"
                       " -- ${LUMISCA_PACKAGE_MAINTAINER}  ${date}\n")
endfunction()

# lumisca_debian_copyright(LICENSE TARGET)
function(lumisca_debian_copyright license target)
  file(READ ${license} text)
  if(NOT text MATCHES "\nCopyright \\(c\\) ([^\n]*)\n\n(.*)$")
    message(FATAL_ERROR "${license}: no 'Copyright (c) ...' line before the licence text")
  endif()
  set(holders "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" terms)
  string(REGEX REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REGEX REPLACE "\n" "\n " terms "${terms}")
  file(WRITE ${target}
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: Lumisca\n\n"
       "Files: *\nCopyright: ${holders}\nLicense: Expat\n\n"
       "License: Expat\n ${terms}\n")
endfunction()

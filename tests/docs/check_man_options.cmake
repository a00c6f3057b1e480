# SPDX-License-Identifier: MIT
# Fails unless the manual page names every option and command that
# `smc_convert --help` lists, so that the two cannot drift apart: an option
# --name (or -n) must appear as `Fl -name` (`Fl n`), a command of the usage
# lines as `Cm name`.
#
#   cmake -DLAUNCHER=<a;b> -DPROGRAM=<smc_convert> -DMAN_PAGE=<file> -P check_man_options.cmake

execute_process(COMMAND ${LAUNCHER} "${PROGRAM}" --help OUTPUT_VARIABLE help
                RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "smc_convert --help: exit status ${status}")
endif()
file(READ "${MAN_PAGE}" page)

# Options: a word that starts with - or -- after a blank, [ or |. (A list
# element must not hold a [, which would group the elements after it.) An
# arrow, as in OLD -> NEW, is none.
string(REGEX REPLACE "[][|]" " " words " ${help}")
string(REPLACE " -> " " " words "${words}")
string(REGEX MATCHALL " --?[-a-z]*" options "${words}")
list(TRANSFORM options STRIP)
# Commands: the word after the program's name in the usage lines.
string(REGEX MATCHALL "smc_convert [a-z]+" commands "${help}")
list(TRANSFORM commands REPLACE "^smc_convert " "")
list(REMOVE_DUPLICATES options)
list(REMOVE_DUPLICATES commands)
if(NOT options OR NOT commands)
  message(FATAL_ERROR "no options or commands found in --help:\n${help}")
endif()

set(missing "")
foreach(option IN LISTS options)
  string(SUBSTRING "${option}" 1 -1 macro_argument)
  if(NOT page MATCHES "(^|\n|[ \t])Fl ${macro_argument}([^-a-z]|$)")
    string(APPEND missing "  option ${option} (as Fl ${macro_argument})\n")
  endif()
endforeach()
foreach(command IN LISTS commands)
  if(NOT page MATCHES "(^|\n|[ \t])Cm ${command}([^-a-z]|$)")
    string(APPEND missing "  command ${command} (as Cm ${command})\n")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${MAN_PAGE} does not name what --help lists:\n${missing}")
endif()
list(JOIN options " " options)
list(JOIN commands " " commands)
message("the manual page names the options ${options} and the commands ${commands}")

# SPDX-License-Identifier: MIT
# make_outside_folder(<variable> <name>): sets <variable> to a new folder
# smc_format_<name>.XXXXXXXX under TMPDIR (or /tmp), outside the checkout,
# so that a package's consumer there sees nothing of the checkout around it.
function(make_outside_folder variable name)
  if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
    set(temp_root "$ENV{TMPDIR}")
  else()
    set(temp_root /tmp)
  endif()
  string(RANDOM LENGTH 8 suffix)
  set(folder "${temp_root}/smc_format_${name}.${suffix}")
  file(MAKE_DIRECTORY "${folder}")
  set(${variable} "${folder}" PARENT_SCOPE)
endfunction()

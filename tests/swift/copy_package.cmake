# SPDX-License-Identifier: MIT
# The packages under tests/swift name the checkout by a path relative to
# their own place in the tree; the tests build a copy of one elsewhere, with
# the checkout's absolute path instead, so that nothing is written into the
# checkout.

# Copies the package SOURCE (its Package.swift and Sources/) to DESTINATION,
# emptied first, naming the checkout CHECKOUT in its manifest.
function(copy_package source destination checkout)
  file(REMOVE_RECURSE "${destination}")
  file(MAKE_DIRECTORY "${destination}")
  file(COPY "${source}/Sources" DESTINATION "${destination}")
  file(READ "${source}/Package.swift" manifest)
  set(relative_path "path: \"../../..\"")
  string(FIND "${manifest}" "${relative_path}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${source}/Package.swift does not name the checkout as ${relative_path}")
  endif()
  string(REPLACE "${relative_path}" "path: \"${checkout}\"" manifest "${manifest}")
  file(WRITE "${destination}/Package.swift" "${manifest}")
endfunction()

# SPDX-License-Identifier: MIT
# Fails unless the file MODULE has fewer than LIMIT bytes; prints its size.
#
#   cmake -DMODULE=<file> -DLIMIT=<bytes> -P check_size.cmake
file(SIZE "${MODULE}" size)
message("${MODULE}: ${size} bytes, the limit ${LIMIT}")
if(NOT size LESS LIMIT)
  message(FATAL_ERROR "${MODULE} has ${size} bytes, ${LIMIT} or more")
endif()

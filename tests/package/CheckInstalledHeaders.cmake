# Every header of the source tree's include/ is in the install tree's, byte for byte: the
# install rule takes the folder whole, so a new header ships without a rule of its own.
# Usage: cmake -DSOURCE=include -DINSTALLED=prefix/include -P CheckInstalledHeaders.cmake
file(GLOB_RECURSE headers RELATIVE "${SOURCE}" "${SOURCE}/*.h")
if(NOT headers)
  message(FATAL_ERROR "no header under ${SOURCE}")
endif()
foreach(header IN LISTS headers)
  if(NOT EXISTS "${INSTALLED}/${header}")
    message(FATAL_ERROR "${INSTALLED} lacks ${header}")
  endif()
  file(SHA256 "${SOURCE}/${header}" source_hash)
  file(SHA256 "${INSTALLED}/${header}" installed_hash)
  if(NOT source_hash STREQUAL installed_hash)
    message(FATAL_ERROR "${INSTALLED}/${header} is not the source tree's")
  endif()
endforeach()
list(LENGTH headers count)
message("${count} headers installed: ${headers}")

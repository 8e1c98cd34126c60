# Warnings for this project's own targets only; clients get none of them.
add_library(teskurl_warnings INTERFACE)
if(MSVC)
  target_compile_options(teskurl_warnings INTERFACE /W4 $<$<BOOL:${TESKURL_WARNINGS_AS_ERRORS}>:/WX>)
else()
  target_compile_options(teskurl_warnings INTERFACE -Wall -Wextra -Wpedantic
                                                    $<$<BOOL:${TESKURL_WARNINGS_AS_ERRORS}>:-Werror>)
endif()
# Stricter still for the library and the code written like a client (urlinfo, the fuzz
# targets): the int/size_t boundary with Qt is where these conversions matter.
add_library(teskurl_strict_warnings INTERFACE)
target_link_libraries(teskurl_strict_warnings INTERFACE teskurl_warnings)
if(NOT MSVC)
  target_compile_options(teskurl_strict_warnings INTERFACE -Wconversion -Wsign-conversion -Wshadow
                                                           -Wold-style-cast)
endif()

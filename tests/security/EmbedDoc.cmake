# Writes docs/security.md's text into a header, as raw string literals of at most 16 KiB each
# (split at line ends), so that the checks read the page itself and parse its tables in C++.
# Usage: cmake -DDOC=docs/security.md -DOUTPUT=SecurityDoc.h -P EmbedDoc.cmake
file(READ "${DOC}" text)
if(text MATCHES "\\)teskurl_doc\"")
  message(FATAL_ERROR "${DOC} holds the literal's delimiter )teskurl_doc\"")
endif()
set(parts "")
while(NOT text STREQUAL "")
  string(SUBSTRING "${text}" 0 16384 chunk)
  string(LENGTH "${chunk}" length)
  string(LENGTH "${text}" remaining)
  if(length LESS remaining)
    string(FIND "${chunk}" "\n" end REVERSE)
    if(end LESS 0)
      message(FATAL_ERROR "${DOC} has a line longer than 16 KiB")
    endif()
    math(EXPR length "${end} + 1")
    string(SUBSTRING "${text}" 0 ${length} chunk)
  endif()
  string(SUBSTRING "${text}" ${length} -1 text)
  string(APPEND parts "    R\"teskurl_doc(${chunk})teskurl_doc\",\n")
endwhile()
string(CONCAT header "// Generated from docs/security.md by tests/security/EmbedDoc.cmake.\n#pragma once\n"
                     "#include <string>\nnamespace teskurl_security {\n"
                     "inline const char* const securityDocParts[] = {\n${parts}};\n"
                     "inline std::string securityDocText() {\n    std::string text;\n"
                     "    for (const char* part : securityDocParts) {\n        text += part;\n    }\n"
                     "    return text;\n}\n}  // namespace teskurl_security\n")
file(WRITE "${OUTPUT}.new" "${header}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")

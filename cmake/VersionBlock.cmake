# tavro_version_block(<target> PRODUCT <name> DESCRIPTION <text>
#                     [ORIGINAL_NAME <file>] [VERSION a.b.c.d] [COMMENTS <text>])
#
# Gives the executable or shared library <target> its version block: the
# structure of a Windows version resource in the ELF section ".tavro_version",
# built by tavro_versiongen. VERSION defaults to the project's version,
# ORIGINAL_NAME to the target's file name, COMMENTS to "<pscmp:TAVRO>".
# Texts are UTF-8 and must not contain a line break.
function(tavro_version_block target)
  cmake_parse_arguments(PARSE_ARGV 1 V "" "PRODUCT;DESCRIPTION;ORIGINAL_NAME;VERSION;COMMENTS" "")
  if(NOT V_PRODUCT OR NOT V_DESCRIPTION)
    message(FATAL_ERROR "tavro_version_block(${target}): PRODUCT and DESCRIPTION are required")
  endif()
  if(V_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tavro_version_block(${target}): unknown arguments ${V_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT DEFINED V_VERSION)
    set(V_VERSION ${PROJECT_VERSION})
  endif()
  if(NOT DEFINED V_COMMENTS)
    set(V_COMMENTS "<pscmp:TAVRO>")
  endif()

  # A block in a static library would land in every binary linked with it.
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    set(file_type app)
  elseif(kind STREQUAL "SHARED_LIBRARY" OR kind STREQUAL "MODULE_LIBRARY")
    set(file_type dll)
  else()
    message(FATAL_ERROR "tavro_version_block(${target}): only executables and shared libraries carry a version block")
  endif()

  set(text_CompanyName "TAVRO")
  set(text_FileDescription "${V_DESCRIPTION}")
  set(text_FileVersion "${V_VERSION}")
  set(text_InternalName "${target}")
  set(text_LegalCopyright "Copyright © TAVRO")
  set(text_OriginalFilename "${V_ORIGINAL_NAME}")
  set(text_ProductName "${V_PRODUCT}")
  set(text_ProductVersion "${V_VERSION}")
  set(text_Comments "${V_COMMENTS}")

  set(description "version=${V_VERSION}\ntype=${file_type}\n")
  foreach(key CompanyName FileDescription FileVersion InternalName LegalCopyright
              OriginalFilename ProductName ProductVersion Comments)
    set(value "${text_${key}}")
    if(value MATCHES "[\r\n]")
      message(FATAL_ERROR "tavro_version_block(${target}): ${key} contains a line break")
    endif()
    # The description is written by file(GENERATE), which reads "$<" as the
    # start of a generator expression; "$<1:$>" writes a plain '$'.
    string(REPLACE "$" "$<1:$>" value "${value}")
    if(key STREQUAL "OriginalFilename" AND NOT DEFINED V_ORIGINAL_NAME)
      set(value "$<TARGET_FILE_NAME:${target}>")
    endif()
    string(APPEND description "${key}=${value}\n")
  endforeach()

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/version_block/${target})
  file(GENERATE OUTPUT ${dir}/description.txt CONTENT "${description}")
  add_custom_command(
    OUTPUT ${dir}/version_block.cpp
    COMMAND tavro_versiongen ${dir}/description.txt ${dir}/version_block.cpp
    DEPENDS tavro_versiongen ${dir}/description.txt
    COMMENT "Version block of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${dir}/version_block.cpp)
endfunction()

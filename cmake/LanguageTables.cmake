# A program's texts and help, the way the language module finds them.
#
#   tavro_program_language(TARGET target [NAME name] [FOLDER folder] TEXTS source [HELP files...]
#                          [COMPONENT component] [NO_INSTALL])
#
# TEXTS is the program's multi-language source, written in UTF-8 with LF
# line ends so that people and review tools read it; the build converts it to
# the library's code page (windows-1250) with CR LF line ends as <name>.mls
# beside the target (where the program finds it in the build tree) and
# installs it into share/tavro/<name>/ (the installed data folder). A
# character the code page lacks fails the build. HELP files (named
# <name>_<letter>.html, and the style sheet <name>.css that every language's
# page links) go to the same two places. NAME defaults to the
# target's output name; FOLDER names the installed data folder when it is
# not NAME (a program whose own texts are not its table 0 keeps them under
# another name in its own folder). COMPONENT is the install component
# (default suite: a library's texts belong to the library's package);
# NO_INSTALL is for a program that is not installed itself.
include(GNUInstallDirs)

function(tavro_program_language)
  cmake_parse_arguments(arg "NO_INSTALL" "TARGET;NAME;FOLDER;TEXTS;COMPONENT" "HELP" ${ARGN})
  if(NOT arg_COMPONENT)
    set(arg_COMPONENT suite)
  endif()
  if(NOT arg_NAME)
    set(arg_NAME ${arg_TARGET})
  endif()
  if(NOT arg_FOLDER)
    set(arg_FOLDER ${arg_NAME})
  endif()
  set(data_dir ${CMAKE_INSTALL_DATADIR}/tavro/${arg_FOLDER})
  set(outputs)
  if(arg_TEXTS)
    get_filename_component(source ${arg_TEXTS} ABSOLUTE)
    set(table ${CMAKE_CURRENT_BINARY_DIR}/language/${arg_NAME}.mls)
    add_custom_command(OUTPUT ${table}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/language
      COMMAND sh -c "iconv -f UTF-8 -t CP1250 \"$0\" > \"$1.tmp\" && sed 's/$/\\r/' \"$1.tmp\" > \"$1\" && rm -f \"$1.tmp\""
              ${source} ${table}
      DEPENDS ${source} VERBATIM)
    list(APPEND outputs ${table})
  endif()
  foreach(help ${arg_HELP})
    get_filename_component(help_path ${help} ABSOLUTE)
    list(APPEND outputs ${help_path})
  endforeach()
  add_custom_target(${arg_TARGET}_language ALL DEPENDS ${outputs})
  add_dependencies(${arg_TARGET} ${arg_TARGET}_language)
  foreach(file ${outputs})
    add_custom_command(TARGET ${arg_TARGET}_language POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} $<TARGET_FILE_DIR:${arg_TARGET}>/ VERBATIM)
  endforeach()
  if(NOT arg_NO_INSTALL)
    install(FILES ${outputs} DESTINATION ${data_dir} COMPONENT ${arg_COMPONENT})
  endif()
  # For copies of the program elsewhere (an installation medium): its files.
  set_property(TARGET ${arg_TARGET} PROPERTY TAVRO_LANGUAGE_FILES ${outputs})
endfunction()

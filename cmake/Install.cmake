# What an installation holds, in one place. The layout (GNUInstallDirs):
#   bin/                     the programs and tools, and the viewer's kind links;
#                            setup and mlskey as tavro-setup and tavro-mlskey
#                            (no generic names among the system's commands)
#   <libdir>/                lib_tavrolib.so.1 (SONAME), its file
#                            lib_tavrolib.so.<version>, and the development
#                            link lib_tavrolib.so (<libdir> is lib, or
#                            lib/<multiarch> for the prefix /usr on Debian)
#   <libdir>/tavro/          libscribo.so, private to the suite: the viewer
#                            loads it from there (the client kit looks in
#                            bin/../<libdir>/tavro)
#   <libdir>/tavro/demo/     the demo product's installation medium (it holds
#                            programs, so it is not under share/)
#   include/tavrolib/        the library's C interface
#   <libdir>/pkgconfig, <libdir>/cmake/TavroLib   for programs built against it
#   share/man/man1
# Install components: library (the shared library itself), development (its
# link, headers, pkg-config and CMake files), editor (libscribo.so and its
# texts) and suite (everything else). The
# Debian packages (debian/) split the suite further by path.
include(CMakePackageConfigHelpers)

# Where the dynamic loader looks by itself (the prefix /usr), no run path is
# written; any other prefix gets one from the programs' and the private
# folder to the library folder.
if(CMAKE_INSTALL_FULL_LIBDIR IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
  set(TAVRO_RUNPATH_FROM_BIN "")
  set(TAVRO_RUNPATH_FROM_PRIVATE "")
else()
  set(TAVRO_RUNPATH_FROM_BIN "$ORIGIN/${TAVRO_LIBDIR_FROM_BIN}")
  set(TAVRO_RUNPATH_FROM_PRIVATE "$ORIGIN/..")
endif()

# The library and the editor library.
install(TARGETS _tavrolib LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
  NAMELINK_COMPONENT development)
set_target_properties(scribo PROPERTIES INSTALL_RPATH "${TAVRO_RUNPATH_FROM_PRIVATE}")
install(TARGETS scribo LIBRARY DESTINATION ${TAVRO_PRIVATE_LIBDIR} COMPONENT editor)

# The programs and tools. kartex (a stand-in for an outside program) and the
# editor's demo host serve the tests and the demo only. The tools linked
# against lib_tavrolib.so.1 find it through the loader's search or their
# run path.
set_target_properties(tavrodbcheck tavronames PROPERTIES INSTALL_RPATH "${TAVRO_RUNPATH_FROM_BIN}")
install(TARGETS setup harvo grantor imagora imagora-pack imagora-pacs tavroinfo mlskey tavroscramble tavrozone
                tavrodbcheck tavronames setupshot tavroacquire
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT suite)
# Two programs keep their own names (scripts and the registry name setup)
# but not among the system's commands.
foreach(rename setup:tavro-setup mlskey:tavro-mlskey)
  string(REPLACE ":" ";" pair ${rename})
  list(GET pair 0 program)
  list(GET pair 1 command)
  install(CODE "file(RENAME \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                           \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${command}\")"
    COMPONENT suite)
endforeach()
set(TAVRO_VIEWER_KINDS imagora_radi imagora_usg imagora_scan)
foreach(kind ${TAVRO_VIEWER_KINDS})
  install(FILES $<TARGET_FILE_DIR:imagora>/${kind} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT suite)
endforeach()

# The demo product: its medium as the build makes it; its programs are
# installed as programs, so that packages strip them.
install(DIRECTORY ${PROJECT_BINARY_DIR}/setup/demo/ DESTINATION ${TAVRO_DEMO_DIR} COMPONENT suite
  PATTERN setup EXCLUDE PATTERN bin EXCLUDE)
install(TARGETS setup RUNTIME DESTINATION ${TAVRO_DEMO_DIR} COMPONENT suite)
install(TARGETS grantor tavroinfo RUNTIME DESTINATION ${TAVRO_DEMO_DIR}/bin COMPONENT suite)
# grantor's texts and help go along with it (setup's lie in the medium's folder).
install(FILES $<TARGET_PROPERTY:grantor,TAVRO_LANGUAGE_FILES> DESTINATION ${TAVRO_DEMO_DIR}/bin COMPONENT suite)

# Manual pages, compressed as Debian has them; the viewer's kinds share its page.
file(GLOB TAVRO_MAN_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/man/*.1)
set(TAVRO_COMPRESSED_MAN_PAGES)
foreach(page ${TAVRO_MAN_PAGES})
  get_filename_component(name ${page} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${page} ${compressed}
    DEPENDS ${page} VERBATIM)
  list(APPEND TAVRO_COMPRESSED_MAN_PAGES ${compressed})
endforeach()
add_custom_target(tavro_man_pages ALL DEPENDS ${TAVRO_COMPRESSED_MAN_PAGES})
install(FILES ${TAVRO_COMPRESSED_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT suite)
if(EXISTS ${PROJECT_SOURCE_DIR}/doc/man/imagora.1)
  foreach(kind ${TAVRO_VIEWER_KINDS})
    install(CODE "file(CREATE_LINK imagora.1.gz \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1/${kind}.1.gz\" SYMBOLIC)"
      COMPONENT suite)
  endforeach()
endif()

# The C interface for outside programs: headers, pkg-config and a CMake package.
file(GLOB TAVROLIB_INSTALLED_HEADERS ${PROJECT_SOURCE_DIR}/tavrolib/include/tavrolib/c[0-9]*.h
  ${PROJECT_SOURCE_DIR}/tavrolib/include/tavrolib/tavro_*.h ${PROJECT_SOURCE_DIR}/tavrolib/include/tavrolib/export.h)
install(FILES ${TAVROLIB_INSTALLED_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tavrolib COMPONENT development)

# Written when installing, with the prefix the installation really goes to
# (cmake --install --prefix may differ from the configured one).
install(CODE "
  set(TAVRO_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(CMAKE_INSTALL_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(CMAKE_INSTALL_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  # A run path to the library where the loader would not look by itself.
  set(TAVRO_PC_RPATH \"-Wl,-rpath,\\\${libdir} \")
  set(implicit \"${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES}\")
  list(FIND implicit \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}\" found)
  if(found GREATER -1)
    set(TAVRO_PC_RPATH \"\")
  endif()
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/tavrolib.pc.in\" \"${PROJECT_BINARY_DIR}/packaging/tavrolib.pc\" @ONLY)
  file(INSTALL \"${PROJECT_BINARY_DIR}/packaging/tavrolib.pc\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")"
  COMPONENT development)

set(TAVROLIB_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/TavroLib)
configure_package_config_file(${PROJECT_SOURCE_DIR}/packaging/TavroLibConfig.cmake.in
  ${PROJECT_BINARY_DIR}/packaging/TavroLibConfig.cmake
  INSTALL_DESTINATION ${TAVROLIB_CMAKEDIR}
  PATH_VARS CMAKE_INSTALL_LIBDIR CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/packaging/TavroLibConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/packaging/TavroLibConfig.cmake
              ${PROJECT_BINARY_DIR}/packaging/TavroLibConfigVersion.cmake
  DESTINATION ${TAVROLIB_CMAKEDIR} COMPONENT development)

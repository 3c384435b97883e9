# What an installation holds, in one place. The layout (GNUInstallDirs):
#   bin/                     the programs and tools, and the viewer's kind links
#   <libdir>/tavro/          lib_tavrolib.so and libscribo.so, private to the suite
#                            (<libdir> is lib, or lib/<multiarch> for the prefix
#                            /usr on Debian): the viewer loads them from there
#                            (the client kit looks in bin/../<libdir>/tavro), the
#                            editor library finds lib_tavrolib.so beside itself
#                            (RUNPATH); no ldconfig needed
#   <libdir>/tavro/demo/     the demo product's installation medium (it holds
#                            programs, so it is not under share/)
#   include/tavrolib/        the library's C interface
#   <libdir>/pkgconfig, <libdir>/cmake/TavroLib   for programs built against it
#   share/man/man1, share/doc/<package>
# Every file belongs to one component, and each component is one package:
#   library (tavrolib), development (tavrolib-dev), suite (tavro).
include(CMakePackageConfigHelpers)

# The library and the editor library.
set_target_properties(scribo PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS _tavrolib scribo LIBRARY DESTINATION ${TAVRO_PRIVATE_LIBDIR} COMPONENT library)

# The programs and tools. kartex (a stand-in for an outside program) and the
# editor's demo host serve the tests and the demo only. The tools linked
# against lib_tavrolib.so find it through their RUNPATH.
set_target_properties(tavrodbcheck tavronames PROPERTIES INSTALL_RPATH "$ORIGIN/${TAVRO_PRIVATE_LIBDIR_FROM_BIN}")
install(TARGETS setup harvo grantor imagora imagora-pack tavroinfo mlskey tavroscramble tavrozone
                tavrodbcheck tavronames setupshot tavroacquire
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT suite)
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
  set(TAVRO_PRIVATE_LIBDIR \"${TAVRO_PRIVATE_LIBDIR}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/tavrolib.pc.in\" \"${PROJECT_BINARY_DIR}/packaging/tavrolib.pc\" @ONLY)
  file(INSTALL \"${PROJECT_BINARY_DIR}/packaging/tavrolib.pc\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")"
  COMPONENT development)

set(TAVROLIB_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/TavroLib)
configure_package_config_file(${PROJECT_SOURCE_DIR}/packaging/TavroLibConfig.cmake.in
  ${PROJECT_BINARY_DIR}/packaging/TavroLibConfig.cmake
  INSTALL_DESTINATION ${TAVROLIB_CMAKEDIR}
  PATH_VARS TAVRO_PRIVATE_LIBDIR CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/packaging/TavroLibConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/packaging/TavroLibConfig.cmake
              ${PROJECT_BINARY_DIR}/packaging/TavroLibConfigVersion.cmake
  DESTINATION ${TAVROLIB_CMAKEDIR} COMPONENT development)

# Each package's copyright and change log, as Debian keeps them.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/packaging/changelog
          ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(tavro_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
foreach(component_package library:tavrolib development:tavrolib-dev suite:tavro)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()

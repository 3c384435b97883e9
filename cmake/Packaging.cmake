# Debian packages with CPack, one per install component:
#   tavrolib      lib_tavrolib.so and libscribo.so
#   tavrolib-dev  the C interface for outside programs (needs tavrolib)
#   tavro         the programs, tools, manual pages and demo (needs tavrolib)
# dpkg-shlibdeps finds what each package needs from the system (Hunspell's
# library among them); the editor's spelling dictionaries are recommended.
#   cmake --build build --target package     (or: cd build && cpack)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavro)
set(CPACK_PACKAGE_VENDOR TAVRO)
set(CPACK_PACKAGE_CONTACT "TAVRO <service@tavro.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL library development suite)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME tavrolib)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_RECOMMENDS "hunspell-cs, hunspell-en-us")
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION "common library of the TAVRO suite
The shared library that gives every program of the suite the same services
through a flat C interface (texts, dates, files, errors and logs, language
tables, settings, the path system, the shared zone with the current patient,
messages between programs, header records and the record database), and the
rich-text editor library the programs host, which checks spelling with the
Czech and English Hunspell dictionaries.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME tavrolib-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "common library of the TAVRO suite - development files
The C headers of the library's interface, a pkg-config file (tavrolib) and a
CMake package (find_package(TavroLib)) for programs built against it.")

set(CPACK_DEBIAN_SUITE_PACKAGE_NAME tavro)
set(CPACK_DEBIAN_SUITE_PACKAGE_SECTION misc)
set(CPACK_COMPONENT_SUITE_DEPENDS library)
# What the programs need beyond the libraries dpkg-shlibdeps finds: grantor
# runs setfacl and getfacl (acl), the viewer reads TIFF scans through Qt's
# image format plug-ins, and the printed page uses Liberation fonts.
set(CPACK_DEBIAN_SUITE_PACKAGE_DEPENDS "acl, qt6-image-formats-plugins, fonts-liberation2")
# The DICOM receiver (storescp) and tools, for a viewer whose acquisition
# program takes pictures from devices over the network: suggested only, as
# installing it adds a system user and a service to every workstation.
set(CPACK_DEBIAN_SUITE_PACKAGE_SUGGESTS dcmtk)
set(CPACK_COMPONENT_SUITE_DESCRIPTION "programs of a medical practice around its patient database
The installer (setup), the service data collector (harvo), the access-rights
utility (grantor) and the picture and video viewer of examination records
(imagora), with the suite's command-line tools and a demo product.")

include(CPack)

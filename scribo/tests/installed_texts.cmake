# The editor's texts in an installation: installs the editor's component
# into PREFIX and runs the window-language tests of TEST_PROGRAM against the
# installed libscribo.so, which must find its text table in the installed
# data folder (there is none beside it).
#   cmake -DBUILD=... -DPREFIX=... -DLIBDIR=... -DTEST_PROGRAM=... -P installed_texts.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --component editor
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing the editor component failed: ${result}")
endif()
set(library ${PREFIX}/${LIBDIR}/libscribo.so)
if(NOT EXISTS ${library})
  message(FATAL_ERROR "no ${library}")
endif()
if(EXISTS ${PREFIX}/${LIBDIR}/scribo.mls)
  message(FATAL_ERROR "the text table is installed beside the library, not in the data folder")
endif()
set(ENV{SCRIBO_TEST_LIBRARY} ${library})
execute_process(COMMAND ${TEST_PROGRAM} --gtest_filter=Languages/WindowLanguage.*
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed editor's texts: ${result}")
endif()

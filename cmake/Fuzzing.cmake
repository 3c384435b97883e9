# libFuzzer targets of the file parsers (tavrolib/fuzz and the programs' fuzz/ folders), built only with clang
# and TAVRO_FUZZ=ON; they are run by hand, not in CI. The whole tree is then
# compiled with coverage instrumentation and the sanitizers, so the fuzzers
# see into the library.
option(TAVRO_FUZZ "Build the libFuzzer targets (clang only)" OFF)
set(TAVRO_BUILD_FUZZERS OFF)
if(TAVRO_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(TAVRO_BUILD_FUZZERS ON)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fsanitize-address-use-after-scope -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  else()
    message(WARNING "TAVRO_FUZZ needs clang; the fuzz targets are not built")
  endif()
endif()

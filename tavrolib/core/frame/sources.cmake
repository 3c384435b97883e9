# The library frame: the hooks to higher layers, command line, identity, program-wide values (module C00).
# tool_values.cpp is not listed: tavrolib/CMakeLists.txt builds it once per
# library kind.
tavrolib_sources(
  app_identity.cpp
  command_line.cpp
  identity.cpp
  hooks.cpp
  library_state.cpp
  program_values.cpp
)

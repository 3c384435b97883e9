# The library frame: start and stop, command line, identity, program-wide values (module C00).
# tool_values.cpp and shared_entry.cpp are not listed: tavrolib/CMakeLists.txt
# builds them once per library kind.
tavrolib_sources(
  app_identity.cpp
  command_line.cpp
  identity.cpp
  lifecycle.cpp
  program_values.cpp
)

# Version blocks of files and of the running program (module C00).
tavrolib_sources(
  application_version.cpp
  file_version.cpp
  info.cpp
  lookup.cpp
)

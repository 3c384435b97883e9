# INI files (module C15).
tavrolib_sources(
  document.cpp
  file.cpp
  handle.cpp
  merge.cpp
  site.cpp
)

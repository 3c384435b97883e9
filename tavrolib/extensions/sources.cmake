# Optional libraries (module C12), driver lists (module C14) and plug-ins (module C21).
tavrolib_sources(
  driver_lists.cpp
  libraries.cpp
  plugins.cpp
)

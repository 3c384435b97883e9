# Numbered buffers and their slots, scrambling (module C18).
tavrolib_sources(
  buffers.cpp
  scrambling.cpp
  slots.cpp
)

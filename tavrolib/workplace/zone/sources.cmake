# The shared memory zone of a workplace (module C01).
tavrolib_sources(
  zone.cpp
  values.cpp
  header_fields.cpp
  messages.cpp
  national.cpp
)

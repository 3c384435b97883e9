# The shared memory zone of a workplace (module C01).
# national_link_pending.cpp keeps the ch-sorting setting until the record
# database keeps it.
tavrolib_sources(
  zone.cpp
  values.cpp
  header_fields.cpp
  messages.cpp
  national.cpp
  national_link_pending.cpp
)

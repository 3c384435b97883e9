# The header record (module C03): the 8192-byte patient and record header in
# the zone, its items, birth numbers, times and header files.
tavrolib_sources(
  open.cpp
  items.cpp
  texts.cpp
  birth_number.cpp
  times.cpp
  summary.cpp
  files.cpp
  file_key.cpp
)

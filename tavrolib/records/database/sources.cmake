# The record database (module C06): database paths, folder and file names,
# the sort order, the index files and patients put into the database.
tavrolib_sources(
  paths.cpp
  sort.cpp
  index.cpp
  patients.cpp
)

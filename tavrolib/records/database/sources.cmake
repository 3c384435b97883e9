# The record database (module C06): database paths, folder and file names,
# the sort order, the index files, patients, saving, importing, extracting
# and deleting records, locks, the record queue, the tests of a database,
# the record data cache and its texts. record_files.cpp also answers the
# header's notices of a changed patient and record time; texts.cpp keeps the
# ch-sorting setting that the zone publishes.
tavrolib_sources(
  paths.cpp
  sort.cpp
  index.cpp
  patient_indexes.cpp
  patients.cpp
  record_files.cpp
  record_copies.cpp
  record_writer_lock.cpp
  save.cpp
  transfer.cpp
  locks.cpp
  queue.cpp
  checks.cpp
  cache.cpp
  texts.cpp
)

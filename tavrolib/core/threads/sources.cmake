# Eight numbered worker threads and the process priority (module C09).
tavrolib_sources(
  thread_slots.cpp
)

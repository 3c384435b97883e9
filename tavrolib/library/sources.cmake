# The top of the library: its start and stop sequence, above every layer.
# shared_entry.cpp is not listed: only the shared library has it.
tavrolib_sources(
  start_stop.cpp
)

# Dates and times: encodings, display forms, arithmetic, clocks (module C00, time half).
tavrolib_sources(
  arith.cpp
  codes.cpp
  decoding.cpp
  local_clock.cpp
  settings.cpp
  stopwatch.cpp
  time_format.cpp
)

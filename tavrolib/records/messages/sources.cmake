# Messages with the database program (module C05).
tavrolib_sources(
  codes.cpp
  senders.cpp
)

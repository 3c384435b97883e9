# Messages with the database program (module C05). database_link.cpp sends
# the record database's data actions.
tavrolib_sources(
  codes.cpp
  senders.cpp
  database_link.cpp
)

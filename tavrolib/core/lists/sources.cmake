# String lists: the Seznam table and text list files (module C13).
tavrolib_sources(
  seznam.cpp
  text_list.cpp
)

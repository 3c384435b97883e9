# Application control: starting, finding and activating programs (module C02).
tavrolib_sources(
  activate.cpp
  command_words.cpp
  find.cpp
  run.cpp
  state.cpp
  window_mask.cpp
)

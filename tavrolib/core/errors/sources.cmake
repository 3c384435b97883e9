# The error channel and its log files (module C16).
tavrolib_sources(
  channel.cpp
  colours.cpp
  counting.cpp
  format.cpp
  indicator_post.cpp
  indicators.cpp
  list.cpp
  log_files.cpp
  logs.cpp
  program_info.cpp
  state.cpp
  watch.cpp
)

# The record layer's hooks (services that higher layers provide).
tavrolib_sources(
  services.cpp
  start_stop.cpp
)

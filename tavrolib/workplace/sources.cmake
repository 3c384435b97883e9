# The workplace layer's hooks (services that higher layers provide) and its
# part of the library's start.
tavrolib_sources(
  services.cpp
  start_stop.cpp
)

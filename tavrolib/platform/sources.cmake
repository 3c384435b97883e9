# Sources of the platform layer (paths relative to tavrolib/).
set(TAVROLIB_PLATFORM_SOURCES
  platform/files.cpp
)

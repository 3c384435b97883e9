# Sources of the platform layer (paths relative to tavrolib/).
set(TAVROLIB_PLATFORM_SOURCES
  platform/files.cpp
  platform/file_lock.cpp
  platform/read_file.cpp
  platform/safe_name.cpp
  platform/self.cpp
)

# Sources of the platform layer (paths relative to tavrolib/).
set(TAVROLIB_PLATFORM_SOURCES
  platform/files.cpp
  platform/file_lock.cpp
  platform/named_mutex.cpp
  platform/places.cpp
  platform/read_file.cpp
  platform/runtime_folder.cpp
  platform/safe_name.cpp
  platform/self.cpp
  platform/window_messages.cpp
  platform/xdg_user_dirs.cpp
  platform/binary_file.cpp
  platform/elf_version.cpp
  platform/pe_version.cpp
  platform/version_resource.cpp
)

# Facts and services of the operating system (module C00, system half).
tavrolib_sources(
  devices.cpp
  disk_space.cpp
  dll_presence.cpp
  drive_type.cpp
  drives.cpp
  error_text.cpp
  media_flush.cpp
  misc.cpp
  pc_info.cpp
  power.cpp
  shell_open.cpp
  tool.cpp
  user_language.cpp
  version.cpp
)

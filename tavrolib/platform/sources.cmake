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
  platform/file_snapshot.cpp
  platform/locked_update.cpp
  platform/local_path.cpp
  platform/local_socket.cpp
  platform/message_frame.cpp
  platform/process.cpp
  platform/wait.cpp
  platform/window_port.cpp
  platform/window_send.cpp
  platform/window_table.cpp
  platform/windows.cpp
  platform/file_status.cpp
  platform/file_flags.cpp
  platform/folder_entries.cpp
  platform/replacement_file.cpp
  platform/file_transfer.cpp
  platform/volumes.cpp
  platform/system_facts.cpp
  platform/serial_ports.cpp
  platform/elf_kind.cpp
  platform/shared_library.cpp
)

# Used by the path system: account names and appending to a log.
list(APPEND TAVROLIB_PLATFORM_SOURCES
  platform/account_names.cpp
  platform/append_file.cpp
)

# Used by the error channel: a lock on a whole folder.
list(APPEND TAVROLIB_PLATFORM_SOURCES
  platform/folder_lock.cpp
)

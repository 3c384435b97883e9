# The path system, users and workplaces (module C04), special folders (module C11), folder emulation.
tavrolib_sources(
  application_identity.cpp
  database_program.cpp
  folder_emulation.cpp
  folder_kinds.cpp
  folder_manage.cpp
  forbidden_write.cpp
  ini_path_modifier.cpp
  install_marks.cpp
  path_rules.cpp
  path_system.cpp
  special_folders.cpp
  user_path_file.cpp
  user_paths.cpp
  version_file_paths.cpp
  workplace_user.cpp
)

# Sources of the workplace modules (paths relative to tavrolib/).
set(TAVROLIB_WORKPLACE_SOURCES
  workplace/appcontrol_activate.cpp
  workplace/appcontrol_find.cpp
  workplace/appcontrol_run.cpp
  workplace/appcontrol_state.cpp
  workplace/command_words.cpp
  workplace/start_slots.cpp
  workplace/window_mask.cpp
  workplace/zone_link_pending.cpp
)

# The path system, users and workplaces (module C04), the special folders
# (module C11) and the folder emulation.
list(APPEND TAVROLIB_WORKPLACE_SOURCES
  workplace/application_identity.cpp
  workplace/database_program.cpp
  workplace/folder_emulation.cpp
  workplace/folder_kinds.cpp
  workplace/folder_manage.cpp
  workplace/forbidden_write.cpp
  workplace/ini_path_modifier.cpp
  workplace/install_marks.cpp
  workplace/path_rules.cpp
  workplace/path_system.cpp
  workplace/records_link_pending.cpp
  workplace/special_folders.cpp
  workplace/user_path_file.cpp
  workplace/user_paths.cpp
  workplace/version_file_paths.cpp
  workplace/workplace_user.cpp
  workplace/zone_names_pending.cpp
)

# Sources of the core modules (paths relative to tavrolib/).
set(TAVROLIB_CORE_SOURCES
  core/ansi_text.cpp
  core/app_identity.cpp
  core/command_line.cpp
  core/identity.cpp
  core/lifecycle.cpp
  core/lifecycle_hooks_pending.cpp
  core/program_values.cpp
  core/tool_values.cpp
  core/application_version.cpp
  core/codepage.cpp
  core/file_version.cpp
  core/version_info.cpp
  core/version_lookup.cpp
  language/user_language.cpp
)

# Shortcuts as desktop entries, Windows .lnk files read from disk, the
# component-system state (module C11). It uses no Qt.
tavrolib_sources(
  desktop_entry.cpp
  entry_icon.cpp
  windows_link.cpp
  shortcuts.cpp
)

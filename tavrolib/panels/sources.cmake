# The library's Qt part: Qt windows as windows of the session, the message panel.
tavrolib_sources(
  qt_window.cpp
  gui_access.cpp
  text_drawing.cpp
  screen_metrics.cpp
  window_regions.cpp
  bitmap_icons.cpp
  library_text.cpp
  panel_colour.cpp
  panel_thread.cpp
  text_style.cpp
  panylek_form.cpp
  panylek.cpp
  panel_outputs.cpp
  info_panels.cpp
  exported_windows.cpp
)

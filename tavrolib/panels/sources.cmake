# Sources of the panels, the library's Qt part (paths relative to tavrolib/).
set(TAVROLIB_PANELS_SOURCES
  panels/qt_window.cpp
  panels/gui_access.cpp
  panels/text_drawing.cpp
  panels/screen_metrics.cpp
  panels/window_regions.cpp
  panels/bitmap_icons.cpp
  panels/library_text.cpp
  panels/panel_colour.cpp
  panels/panel_thread.cpp
  panels/text_style.cpp
  panels/panylek_form.cpp
  panels/panylek.cpp
  panels/panel_outputs.cpp
  panels/info_panels.cpp
)

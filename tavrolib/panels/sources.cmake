# Sources of the panels, the library's Qt part (paths relative to tavrolib/).
set(TAVROLIB_PANELS_SOURCES
  panels/qt_window.cpp
  panels/library_text.cpp
  panels/panel_colour.cpp
  panels/panel_thread.cpp
  panels/text_style.cpp
  panels/panylek_form.cpp
  panels/panylek.cpp
  panels/panel_outputs.cpp
  panels/info_panels.cpp
)

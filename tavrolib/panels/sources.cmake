# Sources of the panels, the library's Qt part (paths relative to tavrolib/).
set(TAVROLIB_PANELS_SOURCES
  panels/qt_window.cpp
)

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

# Wave and MIDI output through ALSA (module C08). It uses no Qt.
tavrolib_sources(
  rules.cpp
  alsa_quiet.cpp
  wave_output.cpp
  midi_output.cpp
)

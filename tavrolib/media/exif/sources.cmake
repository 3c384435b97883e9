# The EXIF reader (module C22): tags of picture files. It uses no Qt.
tavrolib_sources(
  reader.cpp
  functions.cpp
)

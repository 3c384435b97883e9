# The registry store and the suite's registration keys (module C17).
tavrolib_sources(
  access.cpp
  install_script.cpp
  list.cpp
  name_mask.cpp
  reader.cpp
  registration.cpp
  registration_info.cpp
  registration_values.cpp
  store.cpp
  tree.cpp
  value.cpp
  values.cpp
  writer.cpp
)

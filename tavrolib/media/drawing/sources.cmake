# Text styles and pen-and-brush styles on QPainter, the element colour
# (module C20). It uses Qt through panels/.
tavrolib_sources(
  styles.cpp
)

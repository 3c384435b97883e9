# Sources of the core modules (paths relative to tavrolib/).
set(TAVROLIB_CORE_SOURCES
)

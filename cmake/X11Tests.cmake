# Window tests on a real X display: a Python script that uses
# tests/x11/xsession.py (Xvfb, a window manager, xdotool). Such a test is
# skipped where those tools are not installed.
#
#   tavro_add_x11_test(NAME SCRIPT [ARGS...])
function(tavro_add_x11_test name script)
  add_test(NAME ${name} COMMAND python3 ${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/x11"
    SKIP_RETURN_CODE 77
    TIMEOUT 300)
endfunction()

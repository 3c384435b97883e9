// The tools' door into the library (see tool/text.h): windows of the
// session and their messages.
#pragma once

#include "panels/qt_window.h"          // a Qt window as a window of the session
#include "platform/window_messages.h"  // registered message numbers
#include "platform/windows.h"          // the session's window table and messages

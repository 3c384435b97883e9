// The host's command-line switches that the editor reads at start:
// "/VISTA1" and "/VISTA0" turn the newer style on and off (the last one
// counts; on by default), a parameter that begins with "/SHOWMSG" shows the
// editor's file names at start. A switch inside a parameter, as in the path
// "/home/anna/showmsg/", is no switch.
#pragma once

#include <QStringList>

namespace scribo {

struct StartUpSwitches {
    bool newStyle = true;
    bool showMessages = false;
};

StartUpSwitches readSwitches(const QStringList &arguments);

}  // namespace scribo

// The host's command-line switches that the editor reads at start:
// "/VISTA1" and "/VISTA0" turn the newer style on and off (the last one
// counts; on by default), "/SHOWMSG" anywhere in a parameter shows the
// editor's file names at start.
#pragma once

#include <QStringList>

namespace scribo {

struct StartUpSwitches {
    bool newStyle = true;
    bool showMessages = false;
};

StartUpSwitches readSwitches(const QStringList &arguments);

}  // namespace scribo

/*
 * Scans every argument in order, case-insensitively: an exact /VISTA1 or /VISTA0 sets the style,
 * so the last one wins, while /SHOWMSG only has to begin the argument.
 */
#include "library/start_up.h"

namespace scribo {

StartUpSwitches readSwitches(const QStringList &arguments)
{
    StartUpSwitches switches;
    for (const QString &argument : arguments) {
        if (argument.compare(QLatin1String("/VISTA1"), Qt::CaseInsensitive) == 0)
            switches.newStyle = true;
        else if (argument.compare(QLatin1String("/VISTA0"), Qt::CaseInsensitive) == 0)
            switches.newStyle = false;
        if (argument.startsWith(QLatin1String("/SHOWMSG"), Qt::CaseInsensitive))
            switches.showMessages = true;
    }
    return switches;
}

}  // namespace scribo

// The window's texts in grantor's two languages: the caption, the labels,
// the buttons and the start check's message.
#pragma once

#include "access/messages.h"

#include <QString>

namespace grantor {

struct Texts {
    QString title;           // "Grantor"
    QString panelTitle;      // " Grantor"
    QString currentUser;     // " [Current user: "
    QString adminNote;       // Label3
    QString responsibility;  // Label4
    QString userLabel;       // Label1
    QString objectLabel;     // Label2
    QString info;            // ButtonInfo
    QString readWrite;       // ButtonRW
    QString readOnly;        // ButtonRdOnly
    QString exit;            // ButtonCancel
    QString systemTooOld;    // the start check's panel
};

const Texts &texts(Language language);

// "Grantor" + " [Current user: NAME]"; just "Grantor" without a name.
QString mainCaption(Language language, const QString &userName);

}  // namespace grantor

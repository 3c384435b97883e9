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
    QString adminNote;       // LabelAdminNote
    QString responsibility;  // LabelResponsibility
    QString userLabel;       // LabelUser
    QString objectLabel;     // LabelObject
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

// The window's texts in grantor's two languages, from its text table: the
// caption, the labels, the buttons, the listing form's table, the start
// check's message and the help's messages.
#pragma once

#include "access/messages.h"

#include <QString>

namespace grantor {

struct Texts {
    QString title;           // "Grantor"
    QString panelTitle;      // "Grantor", the message panels' title
    QString currentUser;     // " [Current user: "
    QString adminNote;       // LabelAdminNote
    QString responsibility;  // LabelResponsibility
    QString userLabel;       // LabelUser
    QString objectLabel;     // LabelObject
    QString info;            // ButtonInfo
    QString readWrite;       // ButtonRW
    QString readOnly;        // ButtonRdOnly
    QString exit;            // ButtonCancel
    QString browseTip;       // ButtonBrowse's tool tip
    QString browseTitle;     // the folder dialog's title
    QString systemTooOld;    // the start check's panel
    QString help;            // ButtonHelp (F1)
    QString helpNotShown;    // no program opens the help file
    QString helpFileIs;      // ... followed by its path
    QString noHelpFile;      // no help file at all

    // The listing form.
    QString accessOf;        // "Access rights of " + object
    QString ownerGroup;      // "Owner: %1   Group: %2   File system: %3"
    QString entryColumn, whoColumn, rightsColumn;
    QString defaultsLabel;   // above the table of default entries
    QString noDefaults;      // in its place when there are none
    QString close;           // ButtonClose
    // The kinds of entries.
    QString ownerEntry, userEntry, owningGroupEntry, groupEntry, maskEntry, otherEntry;
    // The rights in words, and what is left of them under the mask.
    QString read, write, execute, none, effective;
};

// The texts of `language`, read from the table once.
const Texts &texts(Language language);

// "Grantor" + " [Current user: NAME]"; just "Grantor" without a name.
QString mainCaption(Language language, const QString &userName);

}  // namespace grantor

// The access routine's texts in grantor's two languages, from its text
// table: the messages about an object or user that cannot be taken, the
// confirmation of a grant, the lines the memo keeps when an action fails,
// and the legend put in front of an access listing.
#pragma once

#include "access/command.h"
#include "access/text_table.h"

#include <QString>
#include <QStringList>

namespace grantor {

// Czech when the user's default language letter is 'C' or 'K', else English.
Language languageFor(char defaultLetter);

struct Messages {
    QString noObjectGiven;   // the object field is empty
    QString noObject;        // the object does not exist
    QString noUser;          // no user name
    QString badUser;         // a user name that cannot be granted anything
    QString objectLine;      // "Object: "
    QString failurePrefix;   // the failure line before the file system
    QString failureSuffix;   // and after it
    QString fileSystem;      // "File system: "
    QString toolMissing;     // %1 the access-control tool, %2 its Debian package
};

const Messages &messages(Language language);

// What a successful grant of `action` gave: which rights, to whom, on what
// (a folder with everything in it, or a file).
QString grantConfirmation(Language language, Action action, const QString &user, const QString &object,
                          bool folder);

// The two lines the memo holds before the tool runs (and keeps when it
// fails): the object, and that the action could not be completed on the
// file system `fileSystem`.
QStringList failureLines(Language language, const QString &object, const QString &fileSystem);

// The 11 lines of the quick help put in front of a listing: a frame of '='
// lines around the notation of the listing, then the file system.
QStringList legendLines(Language language, const QString &fileSystem);

}  // namespace grantor

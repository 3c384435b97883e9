// The texts of grantor in its two languages, and the legend put in front of
// an access listing.
#pragma once

#include <QString>
#include <QStringList>

namespace grantor {

enum class Language { English, Czech };

// Czech when the user's default language letter is 'C' or 'K', else English.
Language languageFor(char defaultLetter);

// The library's language letter for `language`: 'C' or 'E'.
char languageLetter(Language language);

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
    QString noObject;        // the object does not exist
    QString noUser;          // no user name
    QString badUser;         // a user name that cannot be granted anything
    QString objectLine;      // "Object: "
    QString failurePrefix;   // the failure line before the file system
    QString failureSuffix;   // and after it
    QString fileSystem;      // "File system: "
};

const Texts &texts(Language language);

// "Grantor" + " [Current user: NAME]"; just "Grantor" without a name.
QString mainCaption(Language language, const QString &userName);

// The two lines the memo holds before the tool runs (and keeps when it
// fails): the object, and that the action could not be completed on the
// file system `fileSystem`.
QStringList failureLines(Language language, const QString &object, const QString &fileSystem);

// The 11 lines of the quick help put in front of a listing: a frame of '='
// lines around the notation of the listing, then the file system.
QStringList legendLines(Language language, const QString &fileSystem);

}  // namespace grantor

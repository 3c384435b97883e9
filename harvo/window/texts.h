// The window's texts, from harvo's text table (harvo.mls, Czech and English)
// in the window's language.
//
// The table lies beside the program or in its installed data folder (the
// library's language module finds it). Only what a person reads in the
// window comes from it; the report's content and the service log's lines
// stay as they are, whatever the language.
#pragma once

#include <QString>

namespace harvo {

enum class Language { English, Czech };

// Czech for the letters 'C' and 'K', English for any other.
Language languageFor(char letter);

// The library's letter of a language: 'C' or 'E'.
char letterOf(Language language);

// Makes `language` the language of the library, of harvo's texts (the table
// is loaded again) and of Qt (its own dialogs' texts, the locale that
// formats numbers). False when the text table could not be loaded.
bool useLanguage(Language language);

struct Texts {
    QString title;             // the caption, without the version
    QString comment;           // the comment memo's label
    QString customer;
    QString customerContact;
    QString worker;
    QString workerContact;
    QString required;          // LabelInfo
    QString requiredSecond;    // the required message's second line
    QString collect, collectSecond;  // the collect button's two lines
    QString view, save, utilities, send;
    QString html;
    QString systemInfo;
    QString help;              // the help button's tip
    QString insertAt;          // the "@" buttons' tip
    QString complete;
    QString connecting, connected, sending, disconnecting;
    QString filesSent;         // %1 the count, %2 the kind of server
    QString connectionError;   // %1 the kind of server
    QString systemInformation, logViewer, hardware, exploreFolders;  // the utilities menu
    QString ok, yes, no, explore;
    QString personalData;      // the question before a report
    QString closeQuestion;     // Escape with fields filled
    QString savedStart;        // before the saved file's path
    QString savedEnd;          // after it
    QString noOpener;          // before the name of the missing opener
    QString notOpened;         // before the path the desktop did not open
    QString helpNotOpened;     // before the help file's path
    QString helpMissing;       // before the path where the help file belongs
    QString saveTitle, saveFilter;  // the save dialog
};

// The texts of the table loaded last.
Texts loadedTexts();

// The window's caption and the panels' title: the title of the loaded
// table and the own version.
QString applicationTitle();

}  // namespace harvo

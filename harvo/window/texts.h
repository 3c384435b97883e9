// The window's texts in its two languages.
#pragma once

#include <QString>

namespace harvo {

enum class Language { English, Czech };

// Czech for the letters 'C' and 'K', English for any other.
Language languageFor(char letter);

struct Texts {
    QString comment;           // the comment memo's label
    QString customer;
    QString customerContact;
    QString worker;
    QString workerContact;
    QString required;          // LabelInfo
    QString requiredSecond;    // the required message's second line
    QString collect, collectSecond;  // the collect button's two lines
    QString view, save, utilities, send;
    QString savedStart;        // before the saved file's path
    QString savedEnd;          // after it
    QString html;
    QString systemInfo;
    QString complete;
    QString personalData;      // the question before a report
    QString yes, no;
    QString explore;
    QString exploreFolders;
    QString closeQuestion;     // Escape with fields filled
    QString noOpener;          // before the name of the missing opener
    QString notOpened;         // before the path the desktop did not open
};

const Texts &texts(Language language);

// The window's caption and the panels' title: "TAVRO Service Data
// Collector" and the own version.
QString applicationTitle();

}  // namespace harvo

// ListingWindow: the access rights of one object as tables. The entries
// that decide access now and the default entries that new files and
// subfolders inherit stand in two tables (entry, who, rights in words);
// above them the confirmation of a grant, or why an action failed.
#pragma once

#include "access/acl_listing.h"
#include "window/texts.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

namespace grantor {

// `rights` ("r-x") in words ("read, run/enter"), with what the mask leaves
// of them when `effective` is given.
QString rightsInWords(Language language, const QString &rights, const QString &effective = {});

class ListingWindow : public QDialog {
public:
    // The caption is the main form's.
    ListingWindow(Language language, const QString &caption, QWidget *parent = nullptr);

    // Shows `listing` of an object on `fileSystem`, with `confirmation`
    // above it when not empty; a folder shows its default entries too.
    void showListing(const AclListing &listing, const QString &fileSystem, bool folder,
                     const QString &confirmation);

    // Shows the lines of an action that failed instead of the tables.
    void showFailure(const QString &lines);

    QLabel *LabelResult;       // the confirmation, or the failure lines
    QLabel *LabelObject;
    QLabel *LabelFacts;        // owner, group, file system
    QTableWidget *TableAccess;
    QLabel *LabelDefaults;
    QTableWidget *TableDefaults;
    QPushButton *ButtonClose;

private:
    void fill(QTableWidget *table, const AclListing &listing, const std::vector<AclEntry> &entries);

    Language language_;
};

}  // namespace grantor

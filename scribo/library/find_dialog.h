// The find dialog and the replace dialog: one small window of either kind,
// with the search text, the replacement (replace dialog only), "Whole word"
// and "Match case". It only asks; the editor window searches.
#pragma once

#include "library/text_search.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;

namespace scribo {

class FindDialog : public QDialog {
public:
    enum Kind { Find, Replace };
    FindDialog(Kind kind, QWidget *parent);

    Kind kind() const { return kind_; }
    void setSearchText(const QString &text);
    QString searchText() const;
    QString replacement() const;
    SearchOptions options() const;

    std::function<void()> findNext;
    std::function<void()> replaceOne;
    std::function<void()> replaceEvery;

private:
    Kind kind_;
    QLineEdit *search_ = nullptr;
    QLineEdit *replacement_ = nullptr;
    QCheckBox *wholeWord_ = nullptr;
    QCheckBox *matchCase_ = nullptr;
};

}  // namespace scribo

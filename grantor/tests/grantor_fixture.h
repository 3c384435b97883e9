// What the grantor tests share: a temporary root, real access-control
// lists read back with getfacl, and modal windows (the message panel, the
// listing form) answered from a timer while an action runs.
#pragma once

#include "window/forms.h"
#include "support/temp_root.h"

#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace grantor::test {

// The user that the tests grant rights to.
inline const std::string kUser = "nobody";

class GrantorTest : public ::testing::Test {
protected:
    // Creates the folder `name` under the root (with its parents) and
    // returns its path.
    std::string makeFolder(const std::string &name);
    // Creates the file `name` under the root and returns its path.
    std::string makeFile(const std::string &name, const std::string &content = "data");

    // The access-control list of `path` as getfacl lists it.
    std::string aclOf(const std::string &path);

    // Whether the root's file system takes an entry for kUser; `reason`
    // says why not.
    bool aclsWork(std::string &reason);

    tavro::test::TempRoot root;

private:
    int listings_ = 0;
};

// Runs `action`; when it opens the message panel, its text is taken and
// the panel closed. The panel's text (Qt text), or empty when none opened.
QString panelDuring(const std::function<void()> &action);

// What the listing form showed: its top line (a confirmation or the
// failure lines), the object, and the rows of its two tables as
// "entry | who | rights".
struct ListingSeen {
    bool shown = false;
    QString result;
    QString object;
    QStringList entries;
    QStringList defaults;
    bool defaultsShown = false;
};

// Runs `action` (a button of `form`); when it shows the listing form, what
// it shows is taken and the form closed.
ListingSeen listingDuring(GrantorWindow &form, const std::function<void()> &action);

// The rows of a table as "cell | cell | cell".
QStringList tableRows(const QTableWidget *table);

}  // namespace grantor::test

// Skips the running test when the root's file system has no ACLs.
#define GRANTOR_REQUIRE_ACLS()                                                         \
    do {                                                                               \
        std::string why_;                                                              \
        if (!aclsWork(why_))                                                           \
            GTEST_SKIP() << "access-control lists cannot be tested here: " << why_;  \
    } while (false)

/*
 * Gives the grantor tests a temporary root with folders and files, real access-control lists read
 * back through getfacl, and a way to answer the modal windows an action opens. whilePolling is the
 * core: a 5 ms timer runs a poll while the action runs. panelDuring and listingDuring build on it
 * and close the message panel or the listing form once they have read it. The timer only fires
 * while the action spins an event loop, such as a modal window's own. aclOf, aclsWork and runWords
 * spawn the ACL tools and wait up to kToolWait for each.
 */
#include "grantor_fixture.h"

#include "panels/library_text.h"
#include "platform/account_names.h"
#include "platform/process.h"
#include "support/test_files.h"
#include "tavrolib/c10_panels.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <filesystem>

namespace grantor::test {

namespace {

// The id passed to C10_GetString when polling for the panel's text; a null result there counts as
// no panel shown.
constexpr int32_t kPanelText = 0x8001;
// How long runWords waits for one getfacl or setfacl run before it counts the run as failed.
constexpr auto kToolWait = std::chrono::minutes(5);

// Runs `action` while `poll` is called from the event loop every few
// milliseconds until it returns true; polling stops when the action returns.
// A modal window that `poll` keeps passing over is not the one the test
// waits for: it is closed and the test fails instead of hanging.
void whilePolling(const std::function<void()> &action, const std::function<bool()> &poll)
{
    // At 5 ms per tick, a foreign modal window is tolerated for about 100 ms before the test
    // fails.
    constexpr int kUnexpectedTicks = 20;
    int unexpected = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (poll()) {
            timer.stop();
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        // The count resets on any tick without a modal window, so it only reaches the limit while
        // one stays open, and `modal` is then never null.
        unexpected = modal ? unexpected + 1 : 0;
        if (unexpected < kUnexpectedTicks)
            return;
        ADD_FAILURE() << "an unexpected window is open: " << modal->windowTitle().toStdString();
        modal->close();
        // Counting restarts after the close, so a second unexpected window is also reported rather
        // than ignored.
        unexpected = 0;
    });
    timer.start();
    action();
    // Stopping here keeps the timer, and the lambda's references to this frame, from firing after
    // the function returns.
    timer.stop();
}

// Runs `words` and waits for them; whether they ended with code 0.
bool runWords(const std::vector<std::string> &words, const std::string &output = {})
{
    tavro::platform::SpawnOptions options;
    options.outputFile = output;
    // A pid of 0 is taken as a failed spawn, and then the wait and the exit code are never asked
    // for.
    pid_t pid = tavro::platform::spawnProcess(words, options);
    return pid != 0 && tavro::platform::waitForProcessEnd(pid, kToolWait) &&
           tavro::platform::processExitCode(pid) == 0;
}

}  // namespace

std::string GrantorTest::makeFolder(const std::string &name)
{
    std::string path = root.path() + "/" + name;
    std::filesystem::create_directories(path);
    return path;
}

std::string GrantorTest::makeFile(const std::string &name, const std::string &content)
{
    return tavro::test::writeFile(root.path() + "/" + name, content);
}

std::string GrantorTest::aclOf(const std::string &path)
{
    // The counter gives each listing a file of its own (acl-1.txt, acl-2.txt, …), so two listings
    // in one test never read each other's output.
    std::string file = root.path() + "/acl-" + std::to_string(++listings_) + ".txt";
    if (!runWords({"getfacl", "--absolute-names", "--", path}, file))
        return "(getfacl failed for " + path + ")";
    std::string text = tavro::test::readFile(file);
    std::filesystem::remove(file);
    return text;
}

bool GrantorTest::aclsWork(std::string &reason)
{
    // The checks run from cheapest to dearest: the user, then the tools, then a real entry on a
    // probe file.
    if (!tavro::platform::userKnown(kUser)) {
        reason = "the system has no user " + kUser;
        return false;
    }
    if (tavro::platform::findProgram("setfacl").empty() || tavro::platform::findProgram("getfacl").empty()) {
        reason = "setfacl or getfacl is not installed";
        return false;
    }
    std::string probe = makeFile("acl-probe");
    bool works = runWords({"setfacl", "-m", "u:" + kUser + ":r--", "--", probe});
    // The probe is removed whether or not setfacl took the entry, so the root holds only what the
    // test made.
    std::filesystem::remove(probe);
    if (!works)
        reason = "the file system of " + root.path() + " refuses ACL entries";
    return works;
}

QString panelDuring(const std::function<void()> &action)
{
    QString text;
    bool seen = false;
    whilePolling(action, [&] {
        const char *shown = C10_GetString(kPanelText, 1);
        if (!shown)
            return false;
        seen = true;
        text = tavro::panels::fromLibrary(shown);
        // Closing the panel lets the action's own wait for it return, which in turn ends the
        // polling.
        C10_Close(1);
        return true;
    });
    // `seen` separates "no panel opened" from "a panel with empty text"; both give an empty
    // QString to the caller.
    return seen ? text : QString();
}

QStringList tableRows(const QTableWidget *table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
        rows << cells.join(" | ");
    }
    return rows;
}

ListingSeen listingDuring(GrantorWindow &form, const std::function<void()> &action)
{
    ListingSeen seen;
    // The window is fetched before the action, so the poll looks at the same listing form the
    // button will show.
    ListingWindow *window = form.listingWindow();
    whilePolling(action, [&] {
        if (!window->isVisible())
            return false;
        seen.shown = true;
        // The labels wrap long paths at invisible breaks.
        seen.result = window->LabelResult->isVisible() ? window->LabelResult->text().remove(QChar(0x200B)) : "";
        seen.object = window->LabelObject->isVisible() ? window->LabelObject->text().remove(QChar(0x200B)) : "";
        seen.entries = tableRows(window->TableAccess);
        seen.defaults = tableRows(window->TableDefaults);
        seen.defaultsShown = window->TableDefaults->isVisible();
        // Accepting closes the form, so the action's wait for it ends; nothing is read after this.
        window->accept();
        return true;
    });
    return seen;
}

}  // namespace grantor::test

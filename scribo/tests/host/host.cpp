/*
 * Loads the two shared libraries with dlopen once for the whole test program through a gtest
 * global environment, binds the editor's exports and a few path and language functions by dlsym,
 * and hands them out through scribo() and HostTest. Recorder gathers the notifications that arrive
 * as Qt events of type ScriboNotification, and it flushes its posted events before every read.
 * HostTest sets up the path system and English for each test. It keeps a list of the editors
 * opened through open() so its destructor can close them, and it puts back the program path if
 * setProgramFolder changed it.
 */
#include "host/host.h"

#include "gui_application.h"

#include "tavrolib/c04_paths.h"
#include "tavrolib/c07_language.h"
#include "window_language.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QWidget>

#include <dlfcn.h>

namespace scribo::test {

namespace {

void *loadLibrary(const char *file)
{
    // RTLD_NOW resolves every symbol at load time, so an unresolved dependency fails here and not
    // at the first call. RTLD_LOCAL keeps the library's symbols out of the global scope, so each
    // lookup must name its handle.
    void *library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    // A failed load is recorded as a test failure but still returns null, and the Libraries
    // constructor then leaves every pointer null.
    if (!library)
        ADD_FAILURE() << dlerror();
    return library;
}

struct Libraries {
    // Members initialise in declaration order, so tavrolib is loaded before scribo and closed
    // after it in TearDown.
    void *tavrolib = loadLibrary(TAVROLIB_FILE);
    // SCRIBO_TEST_LIBRARY: an installed copy instead of the build's.
    void *scribo = loadLibrary(qEnvironmentVariableIsEmpty("SCRIBO_TEST_LIBRARY")
                                   ? SCRIBO_FILE
                                   : qgetenv("SCRIBO_TEST_LIBRARY").constData());
    // Filled by SCRIBO_BIND for each name in SCRIBO_EXPORTS. A name that dlsym cannot find stays
    // null.
    Scribo exports;
    decltype(&::C04_PS_InitPathSystem) initPathSystem = nullptr;
    decltype(&::C04_PS_GetFolderFile) getFolderFile = nullptr;
    decltype(&::C04_SetApplicationPathFile) setApplicationPathFile = nullptr;
    decltype(&::C04_GetApplicationPathFileExe) getApplicationPathFileExe = nullptr;
    decltype(&::C07_SetJazyk) setLanguage = nullptr;

    Libraries()
    {
        if (!tavrolib || !scribo)
            return;
// #name turns the export into its symbol string, and the cast uses the declared function's own
// type, so each pointer keeps the signature from scribo.h.
#define SCRIBO_BIND(name) exports.name = reinterpret_cast<decltype(&::name)>(dlsym(scribo, #name));
        SCRIBO_EXPORTS(SCRIBO_BIND)
#undef SCRIBO_BIND
        initPathSystem = reinterpret_cast<decltype(initPathSystem)>(dlsym(tavrolib, "C04_PS_InitPathSystem"));
        getFolderFile = reinterpret_cast<decltype(getFolderFile)>(dlsym(tavrolib, "C04_PS_GetFolderFile"));
        setApplicationPathFile =
            reinterpret_cast<decltype(setApplicationPathFile)>(dlsym(tavrolib, "C04_SetApplicationPathFile"));
        getApplicationPathFileExe =
            reinterpret_cast<decltype(getApplicationPathFileExe)>(dlsym(tavrolib, "C04_GetApplicationPathFileExe"));
        setLanguage = reinterpret_cast<decltype(setLanguage)>(dlsym(tavrolib, "C07_SetJazyk"));
    }
};

// Loaded after the QApplication and unloaded after it is gone, so no event
// of the library outlives its code.
Libraries *libraries = nullptr;

class LibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { libraries = new Libraries; }
    void TearDown() override
    {
        delete QApplication::instance();
        if (libraries->scribo)
            dlclose(libraries->scribo);
        if (libraries->tavrolib)
            dlclose(libraries->tavrolib);
        delete libraries;
    }
};

::testing::Environment *const libraryEnvironment = ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);

}  // namespace

// Valid only between the environment's SetUp and TearDown, that is, while tests run.
const Scribo &scribo()
{
    return libraries->exports;
}

const std::vector<Notification> &Recorder::all()
{
    // Delivers only the events queued for this recorder, so posted notifications reach received_
    // through event() before the list is returned.
    QCoreApplication::sendPostedEvents(this);
    return received_;
}

std::vector<uint32_t> Recorder::codes()
{
    std::vector<uint32_t> codes;
    for (const Notification &n : all())
        codes.push_back(n.code);
    return codes;
}

std::vector<int32_t> Recorder::params(uint32_t code)
{
    std::vector<int32_t> params;
    for (const Notification &n : all())
        if (n.code == code)
            params.push_back(n.lParam);
    return params;
}

void Recorder::clear()
{
    // Flushes first so notifications still queued are dropped now instead of turning up after the
    // clear.
    all();
    received_.clear();
}

bool Recorder::event(QEvent *event)
{
    if (event->type() != ScriboNotification::Type)
        return QObject::event(event);
    auto *notification = static_cast<ScriboNotification *>(event);
    // The event's wParam is stored as the notification's code.
    received_.push_back({notification->message, notification->wParam, notification->lParam});
    if (arrived)
        arrived(received_.back());
    return true;
}

HostTest::HostTest()
{
    // Runs after the members are built, so the path system starts inside the test's own TempRoot.
    libraries->initPathSystem("TAVRO", "scribo_test", 0, nullptr);
    setLanguage('E');
}

void HostTest::setLanguage(char letter)
{
    libraries->setLanguage(letter, 0);
    tavro::window_language::applyLanguage(letter);
}

HostTest::~HostTest()
{
    // Closes the editors the test left open; close() has already removed the ones it closed.
    for (EditorHandle editor : open_)
        api.CloseEditor(editor);
    // Delivers what the closing posted while the recorder still exists; members are destroyed only
    // after this body.
    QCoreApplication::sendPostedEvents();
    if (!programFile_.isEmpty())
        libraries->setApplicationPathFile(programFile_.constData());
}

void HostTest::setProgramFolder(const QString &folder)
{
    // Saves only the first original path, so several calls still restore the program's own path.
    if (programFile_.isEmpty())
        programFile_ = libraries->getApplicationPathFileExe();
    // For the folder "/tmp/x" the library is given "/tmp/x/scribo_test", in the local 8-bit
    // encoding.
    libraries->setApplicationPathFile((folder + QLatin1String("/scribo_test")).toLocal8Bit().constData());
}

EditorHandle HostTest::open(uint32_t message, QWidget *parent, const char *caption)
{
    // The recorder is passed as the receiver of the editor's notifications. A null handle is
    // returned but not tracked.
    EditorHandle editor = api.OpenEditor(nullptr, parent, &recorder, static_cast<int32_t>(message), caption);
    if (editor)
        open_.push_back(editor);
    return editor;
}

void HostTest::close(EditorHandle editor)
{
    api.CloseEditor(editor);
    std::erase(open_, editor);
}

QWidget *HostTest::window(EditorHandle editor) const
{
    // The handle is used directly as the editor's window pointer.
    return reinterpret_cast<QWidget *>(editor);
}

int64_t HostTest::load(EditorHandle editor, const QByteArray &bytes, bool isRtf)
{
    // QBuffer needs a non-const array, so the bytes are copied first.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return api.SendRtfToEditor(editor, &buffer, isRtf);
}

QByteArray HostTest::rtf(EditorHandle editor, bool asRtf)
{
    QByteArray data;
    QBuffer buffer(&data);
    // The buffer writes into data, so data holds whatever GetRtfFromEditor wrote once the call
    // returns.
    buffer.open(QIODevice::WriteOnly);
    api.GetRtfFromEditor(editor, &buffer, asRtf);
    return data;
}

QString HostTest::settingsFile(const char *suffix, const char *extension) const
{
    // completeBaseName drops only the last extension. A program "scribo_tests" with suffix "EdPhr"
    // gives "scribo_testsEdPhr".
    QByteArray name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toLocal8Bit() + suffix;
    const char *file = libraries->getFolderFile(9, 1, 0, name.constData(), nullptr, extension);
    // A null result from the library becomes an empty QString.
    return file ? QString::fromLocal8Bit(file) : QString();
}

}  // namespace scribo::test

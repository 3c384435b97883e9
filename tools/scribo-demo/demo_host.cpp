/*
 * Loads tavrolib and scribo at run time and fills Exports with their functions; bind must succeed
 * before a HostWindow is built, since every call goes through api_. HostWindow then opens two
 * editors: a free report window (message 0x52C) with toolbar and status bar, and a document
 * embedded in panel_ (0x590) with formatting controls only. It fills both with the same RTF report
 * and logs each editor notification. Closing the report or the host asks about unsaved changes.
 * writeOutputs exports the report as RTF, PDF and PNG.
 */
#include "demo_host.h"

#include "tavrolib/c04_paths.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QVBoxLayout>

#include <dlfcn.h>

namespace demo {

namespace {

// A report as the viewer keeps one: Czech text in code page 1250, formats
// changing within lines.
const char kReport[] =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset238 Courier New;}}"
    "{\\colortbl ;\\red192\\green0\\blue0;\\red0\\green0\\blue160;}"
    "\\pard\\f0\\fs22 {\\b N\\'e1lez:} sinusov\\'fd rytmus, tepov\\'e1 frekvence 72/min.\\par "
    "Osa srdce {\\i intermedi\\'e1rn\\'ed}, QRS {\\ul bez blokov\\'e1n\\'ed}.\\par "
    "{\\cf1\\b Z\\'e1v\\'ecr:} {\\cf2 EKG v norm\\'e1ln\\'edm rozmez\\'ed.}\\par "
    "Kontrola za 12 m\\'ecs\\'edc\\'f9 \\u8212? p\\'f8\\'ed\\'9at\\'ec s v\\'fdsledky.}";

// The demo's own texts (scribo-demo.mls).
constexpr int32_t kReportCaption = 2;
// Text numbers for C07_Tx; the help box joins texts 4 to 13 inclusive, ten lines.
constexpr int32_t kHelpTitle = 3;
constexpr int32_t kFirstHelpLine = 4, kLastHelpLine = 13;
constexpr int32_t kSaveQuestion = 14;

// Gives the notification code's name for the log; any unlisted code prints as "WP_?".
const char *codeName(uint32_t code)
{
    switch (code) {
    case WP_LOAD: return "WP_LOAD";
    case WP_MODIFY: return "WP_MODIFY";
    case WP_EDITORCLICK: return "WP_EDITORCLICK";
    case WP_BUTTONCLICK: return "WP_BUTTONCLICK";
    case WP_RESIZE: return "WP_RESIZE";
    case WP_KEYPRESSED: return "WP_KEYPRESSED";
    case WP_SELECTION: return "WP_SELECTION";
    case WP_LENGTH: return "WP_LENGTH";
    case WP_HELP: return "WP_HELP";
    case WP_ERROR: return "WP_ERROR";
    case WP_OPEN: return "WP_OPEN";
    case WP_SHOW: return "WP_SHOW";
    case WP_HIDE: return "WP_HIDE";
    case WP_SETEDITOR: return "WP_SETEDITOR";
    case WP_CLOSE: return "WP_CLOSE";
    default: return "WP_?";
    }
}

// True only when the file opened and every byte was written; a short write still leaves the
// partial file.
bool save(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

}  // namespace

bool bind(Exports &exports)
{
    // scribo is opened only once tavrolib has loaded. RTLD_NOW makes unresolved symbols fail here,
    // and dlerror then reports whichever open failed.
    void *tavrolib = dlopen("lib_tavrolib.so.1", RTLD_NOW);
    void *scribo = tavrolib ? dlopen("libscribo.so", RTLD_NOW) : nullptr;
    if (!scribo) {
        std::fprintf(stderr, "scribo-demo: %s\n", dlerror());
        return false;
    }
    // The decltype of the library's own declarations gives each looked-up pointer its exact
    // function type.
    auto init = reinterpret_cast<decltype(&::C04_PS_InitPathSystem)>(dlsym(tavrolib, "C04_PS_InitPathSystem"));
    auto textsInit = reinterpret_cast<decltype(&::C07_TxInit)>(dlsym(tavrolib, "C07_TxInit"));
    auto language = reinterpret_cast<decltype(&::C07_GetJazyk)>(dlsym(tavrolib, "C07_GetJazyk"));
    exports.C07_Tx = reinterpret_cast<decltype(&::C07_Tx)>(dlsym(tavrolib, "C07_Tx"));
    if (!init || !textsInit || !language || !exports.C07_Tx) {
        std::fprintf(stderr, "scribo-demo: lib_tavrolib.so lacks a function of the path system or the texts\n");
        return false;
    }
    // The path system is set up before the language is read and the texts are loaded.
    init("TAVRO", "scribo-demo", 0, nullptr);
    // The language the library chose (the user's, unless set otherwise);
    // the editor follows the same letter.
    exports.language = language(nullptr);
    textsInit(0, 0, nullptr);
    bool ok = true;
// Every export named by DEMO_EXPORTS is looked up; a missing one is printed and makes bind return
// false, but the lookups go on so all missing names appear at once.
#define DEMO_BIND(name)                                                                   \
    exports.name = reinterpret_cast<decltype(&::name)>(dlsym(scribo, #name));             \
    if (!exports.name) {                                                                  \
        std::fprintf(stderr, "scribo-demo: libscribo.so has no %s\n", #name);             \
        ok = false;                                                                       \
    }
    DEMO_EXPORTS(DEMO_BIND)
#undef DEMO_BIND
    return ok;
}

HostWindow::HostWindow(const Exports &exports) : api_(exports)
{
    // QFileDialog returns an empty string when cancelled, which reportClosed treats as not saved.
    saveFile = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QDir::home().filePath(QStringLiteral("report.rtf")),
                                            QStringLiteral("RTF (*.rtf)"));
    };
    quit = [] { QCoreApplication::quit(); };
    setWindowTitle(QStringLiteral("scribo demo"));
    resize(620, 260);
    auto *layout = new QVBoxLayout(this);
    panel_ = new QWidget(this);
    layout->addWidget(panel_);
}

// closeEvent nulls both handles after closing them, so this closes only editors still open.
HostWindow::~HostWindow()
{
    if (document_)
        api_.CloseEditor(document_);
    if (report_)
        api_.CloseEditor(report_);
}

// Each notification is counted and printed as message, code name and lParam in hex, flushed at
// once. It returns true, so Qt treats it as handled.
bool HostWindow::event(QEvent *event)
{
    if (event->type() != ScriboNotification::Type)
        return QWidget::event(event);
    auto *notification = static_cast<ScriboNotification *>(event);
    ++count_;
    std::printf("0x%04X %-15s %08X\n", notification->message, codeName(notification->wParam),
                static_cast<uint32_t>(notification->lParam));
    std::fflush(stdout);
    // WP_HELP from either editor opens the help; only a WP_CLOSE with lParam 0 from the report
    // editor (0x52C) runs the save question, whose result is ignored here.
    if (notification->wParam == WP_HELP)
        showHelp();
    else if (notification->wParam == WP_CLOSE && notification->lParam == 0 && notification->message == 0x52C)
        reportClosed();
    return true;
}

// Texts of the library's language come in its code page.
static QString text(const Exports &api, int32_t number)
{
    return QString::fromLocal8Bit(api.C07_Tx(number));
}

void HostWindow::showHelp()
{
    QStringList lines;
    for (int32_t line = kFirstHelpLine; line <= kLastHelpLine; ++line)
        lines << text(api_, line);
    // The help box is created once and found again by its object name. It is non-modal so the
    // editors stay usable; later requests only show and raise it.
    auto *help = findChild<QMessageBox *>(QStringLiteral("DemoHelp"));
    if (!help) {
        help = new QMessageBox(QMessageBox::Information, text(api_, kHelpTitle), lines.join('\n'), QMessageBox::Close,
                               this);
        help->setObjectName(QStringLiteral("DemoHelp"));
        help->setWindowModality(Qt::NonModal);
    }
    help->show();
    help->raise();
}

// True when the report may close: no report, or RtfChanged(report_, 0) returns zero.
bool HostWindow::reportClosed()
{
    if (!report_ || !api_.RtfChanged(report_, 0))
        return true;
    QMessageBox ask(QMessageBox::Question, windowTitle(), text(api_, kSaveQuestion),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    ask.setObjectName(QStringLiteral("SaveQuestion"));
    // Discard closes. Save closes only when a file was chosen and written. Cancel, a cancelled
    // dialog or a failed write show the report again and return false.
    int answer = ask.exec();
    if (answer == QMessageBox::Discard)
        return true;
    if (answer == QMessageBox::Save) {
        QString file = saveFile();
        if (!file.isEmpty() && saveReport(file)) {
            api_.RtfChanged(report_, 1);
            return true;
        }
    }
    api_.ShowEditor(report_, -1, -1, -1, -1, nullptr);  // back, with its changes
    return false;
}

bool HostWindow::saveReport(const QString &file)
{
    // The QBuffer collects the editor's RTF in rtf; both a positive result and a full write are
    // needed.
    QByteArray rtf;
    QBuffer stream(&rtf);
    stream.open(QIODevice::WriteOnly);
    return api_.GetRtfFromEditor(report_, &stream, 1) > 0 && save(file, rtf);
}

// Closing the host closes the program: the report is asked about first.
void HostWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the host open when the save question was cancelled.
    if (!reportClosed()) {
        event->ignore();
        return;
    }
    api_.CloseEditor(document_);
    api_.CloseEditor(report_);
    document_ = report_ = nullptr;
    event->accept();
    quit();
}

bool HostWindow::openEditors()
{
    // With no parent panel the report is its own window. If either open fails, the one that
    // succeeded stays in its member for the destructor.
    report_ = api_.OpenEditor(this, nullptr, this, 0x52C, "");
    document_ = api_.OpenEditor(this, panel_, this, 0x590, "");
    if (!report_ || !document_)
        return false;

    api_.SetEditor(report_, 4, 4, 10, 77);
    api_.SetDimensions(report_, 0, 0, 716, 716);
    // flags[i] and places[i] describe the same control; PropRect builds each control's rectangle
    // from its row.
    int32_t flags[SCRIBO_CONTROLS] = {1, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1};
    ScriboControlRect rects[SCRIBO_CONTROLS];
    const int places[SCRIBO_CONTROLS][4] = {{8, 4, -1, -1},   {36, 4, -1, -1},  {64, 4, -1, -1},  {100, 4, 39, 22},
                                            {-1, -1, -1, -1}, {151, 4, 489, 22}, {-1, -1, -1, -1}, {-1, -1, -1, -1},
                                            {-1, -1, -1, -1}, {648, 4, -1, -1}, {676, 4, -1, -1}};
    for (int i = 0; i < SCRIBO_CONTROLS; ++i)
        api_.PropRect(&rects[i], places[i][0], places[i][1], places[i][2], places[i][3]);
    api_.SetControls(report_, 1, 28, flags, rects);
    api_.SetStatusBar(report_, 1);
    api_.SetEditorFontName(report_, "Courier New");
    api_.SetEditorCharSet(report_, 238);
    api_.SetEditorFontSize(report_, 11);
    api_.RtfChanged(report_, 0);

    // Only the first four controls are enabled; the remaining entries are zero, and the report's
    // rectangles are reused.
    int32_t formatting[SCRIBO_CONTROLS] = {1, 1, 1, 1};
    api_.SetEditor(document_, 4, 4, 0, 0);
    api_.SetControls(document_, 1, 28, formatting, rects);
    api_.SetStatusBar(document_, 0);

    QByteArray report(kReport);
    // Each editor gets its own QBuffer over the bytes, so each reads the report from its start.
    for (EditorHandle editor : {report_, document_}) {
        QBuffer stream(&report);
        stream.open(QIODevice::ReadOnly);
        api_.SendRtfToEditor(editor, &stream, 1);
    }
    // show() comes first so panel_ has its laid-out size when the document editor is sized to fill
    // it.
    show();
    api_.ShowEditor(document_, 0, 0, panel_->width(), panel_->height(), nullptr);
    const QByteArray caption = QByteArray("Imagora - ") + api_.C07_Tx(kReportCaption);
    api_.ShowEditor(report_, 40, 320, -1, 230, caption.constData());
    return true;
}

// Writes report.rtf, report.pdf, report.png and host.png, returning false at the first failure;
// files already written stay.
bool HostWindow::writeOutputs(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    QByteArray rtf;
    QBuffer stream(&rtf);
    stream.open(QIODevice::WriteOnly);
    if (api_.GetRtfFromEditor(report_, &stream, 1) <= 0 || !save(folder + "/report.rtf", rtf))
        return false;

    QPdfWriter writer(folder + "/report.pdf");
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    // Converts centimetres to device units: at QPdfWriter's default 1200 dpi, 1200 / 2.54 ≈ 472.4,
    // so the 18 cm banner is about 8504 units wide.
    double cm = writer.resolution() / 2.54;
    painter.drawRoundedRect(QRectF(1 * cm, 1.5 * cm, 18 * cm, 1.2 * cm), 20, 20);
    painter.drawText(QRectF(1 * cm, 1.5 * cm, 18 * cm, 1.2 * cm), Qt::AlignCenter, QStringLiteral("EKG"));
    // The report is printed below the 1.2 cm banner, starting at 3.6 cm from the top.
    api_.PrintEditor(report_, &painter, int(1 * cm), int(3.6 * cm), int(19 * cm), int(26.5 * cm), 1, 0);
    painter.end();

    // The report handle is used as the editor's widget so it can be grabbed.
    QWidget *report = reinterpret_cast<QWidget *>(report_);
    return report->grab().save(folder + "/report.png") && grab().save(folder + "/host.png");
}

}  // namespace demo

// DICOM items against DCMTK's own decode, side by side in one run
// (Release build; run by hand: build-release/imagora/tests/imagora_dicom_bench):
//   open and first paint: the item read, decoded and painted fitted in a
//         picture area through the viewer's DICOM control, against DCMTK
//         alone in the same process (the file read and a DicomImage made:
//         decompression and modality transformation), median of several
//         runs, interleaved; goal: at most 1.1 times DCMTK's decode
//         - a 512 x 512 16-bit CT slice
//         - a 3000 x 3000 16-bit radiograph
//         and, with nothing decoded, the picture area painted again from
//         its shown copy and the 8-bit frame painted scaled to the shown
//         size by Qt: the part of a first paint no decoder can remove
//   window drag: 60 moves of a right drag over the radiograph, each frame
//         measured from the mouse event to the end of its paint; goal:
//         every frame under 16 ms; then the release, which makes the full
//         picture in the new window (reported apart)
#include "dicom/dicom_view.h"
#include "dicom_files.h"
#include "picture/view.h"

#include "dcmtk/dcmimgle/dcmimage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const int kRuns = qEnvironmentVariableIsSet("BENCH_RUNS") ? qEnvironmentVariableIntValue("BENCH_RUNS") : 7;

double milliseconds(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// DCMTK's decode alone: the file read and the picture made, as the viewer's
// loader has it made before its own work starts; with `shown`, also its
// 8-bit picture in the file's window (what DCMTK gives to be shown).
bool dcmtkDecode(const QString &file, bool shown)
{
    DcmFileFormat format;
    if (format.loadFile(OFFilename(QFile::encodeName(file).constData())).bad())
        return false;
    DicomImage image(&format, EXS_Unknown, CIF_MayDetachPixelData);
    if (image.getStatus() != EIS_Normal || !image.getInterData())
        return false;
    if (!shown)
        return true;
    image.setWindow(0);
    return image.getOutputData(8) != nullptr;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

imagora::test::DicomContent slice(int side)
{
    imagora::test::DicomContent s;
    s.width = s.height = side;
    s.intercept = -1024;
    // 12-bit detail everywhere, as a detector gives.
    s.sample = [side](int, int x, int y, int) { return (x * 7 + y * 13 + (x * y) % 97 + side) % 4096; };
    return s;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString ct = dir.filePath("ct.dcm"), radiograph = dir.filePath("radiograph.dcm");
    if (!imagora::test::writeDicom(ct, slice(512)) || !imagora::test::writeDicom(radiograph, slice(3000))) {
        std::fprintf(stderr, "cannot write the files\n");
        return 1;
    }

    QWidget window;
    auto *view = new imagora::PictureView(&window);
    view->resize(1280, 900);
    view->setTrueSize(false);
    auto *menu = new QMenu(&window);
    imagora::DicomControl control(view, menu, [](int, const char *f) { return QString(f); }, &window);
    window.resize(1280, 900);
    window.show();
    QImage target(view->size(), QImage::Format_RGB32);
    imagora::MarkTable marks{};
    imagora::CurveBlock curves = imagora::emptyCurves();

    for (const QString &file : {ct, radiograph}) {
        // A file name on the command line ("ct", "radiograph") measures that one alone.
        if (argc > 1 && QFileInfo(file).baseName() != argv[1])
            continue;
        std::vector<double> ours, loader, theirs, theirsShown, painted, scaledPaint;
        for (int run = 0; run < kRuns; ++run) {
            auto at = Clock::now();
            if (!imagora::loadDicom(file).ok())
                return 1;
            loader.push_back(milliseconds(at));
            at = Clock::now();
            if (!control.open(file, &marks, &curves)) {
                std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
                return 1;
            }
            view->render(&target);
            ours.push_back(milliseconds(at));
            // The same area painted again with the shown copy in place: what
            // painting alone costs, without any decode.
            at = Clock::now();
            view->render(&target);
            painted.push_back(milliseconds(at));
            // The 8-bit frame painted scaled into the same place by Qt's
            // smooth scaling, with nothing decoded: what showing the picture
            // at that size costs any widget.
            const QImage frame = view->picture();
            at = Clock::now();
            {
                QPainter p(&target);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(view->screen(), frame);
            }
            scaledPaint.push_back(milliseconds(at));
            control.close();
            at = Clock::now();
            if (!dcmtkDecode(file, false)) {
                std::fprintf(stderr, "DCMTK cannot decode %s\n", qPrintable(file));
                return 1;
            }
            theirs.push_back(milliseconds(at));
            at = Clock::now();
            dcmtkDecode(file, true);
            theirsShown.push_back(milliseconds(at));
        }
        std::printf("%-16s open and first paint %7.1f ms (loader alone %.1f)   DCMTK decode %7.1f ms   ratio %.2f (goal "
                    "<= 1.1)   DCMTK decode and 8-bit output %7.1f ms   ratio %.2f\n",
                    qPrintable(QFileInfo(file).fileName()), median(ours), median(loader), median(theirs),
                    median(ours) / median(theirs), median(theirsShown), median(ours) / median(theirsShown));
        std::printf("%-16s painting the %d x %d area alone, shown copy in place: %.1f ms (%.2f x DCMTK's decode)   "
                    "the 8-bit frame painted scaled to %d x %d by Qt: %.1f ms (%.2f x)\n",
                    "", view->width(), view->height(), median(painted), median(painted) / median(theirs),
                    view->screen().width(), view->screen().height(), median(scaledPaint),
                    median(scaledPaint) / median(theirs));
    }

    control.open(radiograph, &marks, &curves);
    view->render(&target);
    std::vector<double> frames;
    const QPointF start(400, 400);
    QMouseEvent press(QEvent::MouseButtonPress, start, view->mapToGlobal(start), Qt::RightButton, Qt::RightButton, {});
    QApplication::sendEvent(view, &press);
    for (int step = 1; step <= 60; ++step) {
        const QPointF at = start + QPointF(step * 5, step * -3);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::RightButton, {});
        const auto began = Clock::now();
        QApplication::sendEvent(view, &move);
        view->render(&target);
        frames.push_back(milliseconds(began));
    }
    QMouseEvent release(QEvent::MouseButtonRelease, start, view->mapToGlobal(start), Qt::RightButton, Qt::NoButton, {});
    const auto released = Clock::now();
    QApplication::sendEvent(view, &release);
    view->render(&target);
    const double full = milliseconds(released);
    std::printf("window drag on 3000 x 3000: %zu frames   median %.1f ms   worst %.1f ms (goal < 16)   now %s\n",
                frames.size(), median(frames), *std::max_element(frames.begin(), frames.end()),
                qPrintable(control.windowText()));
    std::printf("the full picture at the drag's end: %.1f ms\n", full);
    return 0;
}

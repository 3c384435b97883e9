// The PACS services side by side with DCMTK's own tools against a local
// Orthanc (goals in brackets), run by hand, best in a Release build:
//   fetch: a 200-picture CT series (512 x 512, 16 bits) fetched by C-GET
//          into a record folder (scratch folder, patient check, filing),
//          against getscu writing the same series to a folder (at most 1.2x)
//   send:  50 JPEG pictures sent as Secondary Capture objects (made from
//          the JPEGs in the timed part), against storescu of the same
//          objects converted beforehand by img2dcm (at most 1.2x)
// Each side runs five times, in turns; the medians are compared.
//   build/imagora/tests/imagora_pacs_bench
#include "dicom_files.h"
#include "orthanc.h"

#include "pacs/filing.h"
#include "pacs/store.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/oflog/oflog.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using namespace imagora;
using Clock = std::chrono::steady_clock;

// 200 CT pictures per fetch, 50 JPEGs per send and 5 turns; with an odd number of turns the median
// is the middle run.
constexpr int kPictures = 200;
constexpr int kJpegs = 50;
constexpr int kTurns = 5;

// Times one run on the steady clock, so clock changes do not skew it. The time covers everything
// inside run, including the temporary folders it makes. A false result throws.
double millisecondsOf(const std::function<bool()> &run)
{
    const auto start = Clock::now();
    // Thrown, not exited: the Orthanc of the bench stops on the way out.
    if (!run())
        throw std::runtime_error("a run failed");
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes the vector by value so sorting leaves the caller's samples alone; with 5 values index 2 is
// the middle one, and with an even count the upper of the two middle values is taken.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The tool's output goes to the null device so it does not mix with the report, while its errors
// stay visible. Success needs a normal exit with code 0 within ten minutes.
bool tool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(test::quick());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The ratio is ours / theirs: 1150 ms against 1000 ms prints 1.15, under the 1.20 goal.
void report(const char *name, double ours, double theirs, const char *against)
{
    std::printf("%-6s %8.1f ms   %-9s %8.1f ms   ratio %.2f (goal at most 1.20)\n", name, ours, against, theirs,
                ours / theirs);
}

}  // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets QGuiApplication start without a display; it has to be set before
    // the application is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // DCMTK logs only errors, so its messages do not mix with the timings.
    OFLog::configure(OFLogger::ERROR_LOG_LEVEL);
    if (!test::Orthanc::installed()) {
        std::fprintf(stderr, "imagora_pacs_bench: %s is not installed\n", test::Orthanc::kProgram);
        return 1;
    }
    test::Orthanc orthanc;
    // Default options: no TLS, the called AE title checked, a free viewer port.
    const QString error = orthanc.start({});
    if (!error.isEmpty()) {
        std::fprintf(stderr, "imagora_pacs_bench: %s\n", qPrintable(error));
        return 1;
    }

    // The CT series: one picture, copied and given new instance UIDs.
    QTemporaryDir files;
    const QString first = QDir(files.path()).filePath(QStringLiteral("ct000.dcm"));
    test::DicomContent ct;
    ct.width = ct.height = 512;
    // A fixed pattern kept below 4096; at x = 511, y = 511 it gives (3577 + 1533) % 4096 = 1014.
    ct.sample = [](int, int x, int y, int) { return (x * 7 + y * 3) % 4096; };
    if (!test::writeDicom(first, ct))
        return 1;
    QStringList series{first};
    for (int i = 1; i < kPictures; ++i) {
        // Copies are named ct001 to ct199, zero-padded to three digits.
        const QString copy = QDir(files.path()).filePath(QStringLiteral("ct%1.dcm").arg(i, 3, 10, QLatin1Char('0')));
        QFile::copy(first, copy);
        series << copy;
    }
    // dcmodify -nb leaves no backup files, and -gin gives each copy a new SOP Instance UID, so
    // Orthanc stores 200 distinct instances rather than one.
    if (!tool(QStringLiteral("dcmodify"), QStringList{"-nb", "-gin"} + series) || orthanc.store(series) != 0)
        return 1;
    // All copies share the study and series UIDs, so the first file's values name the whole
    // series.
    DcmFileFormat head;
    head.loadFile(first.toLocal8Bit().constData());
    OFString studyUid, seriesUid;
    head.getDataset()->findAndGetOFString(DCM_StudyInstanceUID, studyUid);
    head.getDataset()->findAndGetOFString(DCM_SeriesInstanceUID, seriesUid);
    // Study, series and C-GET: the fetch asks for exactly the stored series.
    const pacs::RetrieveRequest request{QString::fromLatin1(studyUid.c_str()), QString::fromLatin1(seriesUid.c_str()),
                                        pacs::Method::Get};
    // The record patient that filing checks the fetched files against, with the ID the generated
    // files carry.
    const RecordPatient patient{QStringLiteral("Novak"), QStringLiteral("Jan"), QString::fromStdString(ct.patientId)};

    // The JPEG pictures and, for storescu, the same converted beforehand.
    std::vector<pacs::SendItem> jpegs;
    QStringList converted;
    for (int i = 0; i < kJpegs; ++i) {
        // Colour and ellipse position change with i, so no two JPEGs are the same file.
        QImage picture(1024, 768, QImage::Format_RGB32);
        picture.fill(QColor(20 + i, 60, 90));
        QPainter(&picture).drawEllipse(100 + i, 100, 600, 400);
        const QString jpeg = QDir(files.path()).filePath(QStringLiteral("p%1.jpg").arg(i));
        const QString dicom = QDir(files.path()).filePath(QStringLiteral("p%1.dcm").arg(i));
        // The img2dcm conversion happens here, outside the timed runs, so storescu's side is timed
        // on ready objects.
        if (!picture.save(jpeg, "JPEG", 90) || !tool(QStringLiteral("img2dcm"), {jpeg, dicom}))
            return 1;
        // false marks the item as a picture rather than a DICOM file.
        jpegs.push_back({jpeg, false, QDateTime::currentDateTime()});
        converted << dicom;
    }
    const pacs::Patient sender{QStringLiteral("Novák"), QStringLiteral("Jan"), QStringLiteral("7501011234"), {}, {}};
    // Fixed study and series UIDs, so every turn's send goes into the same study.
    const pacs::RecordUids uids{QStringLiteral("1.2.826.0.1.3680043.2.1143.77.1"),
                                QStringLiteral("1.2.826.0.1.3680043.2.1143.77.1.1")};

    std::vector<double> fetchOurs, fetchTheirs, sendOurs, sendTheirs;
    try {
        // The four measurements take turns within each round, so drift over time hits both sides
        // alike.
        for (int turn = 0; turn < kTurns; ++turn) {
            fetchOurs.push_back(millisecondsOf([&] {
                QTemporaryDir record;
                const pacs::FetchResult result = pacs::fetchIntoRecord(orthanc.connection(), request, record.path(), patient);
                // A run counts only when all 200 pictures were filed.
                return result.ok() && result.filed.size() == kPictures;
            }));
            fetchTheirs.push_back(millisecondsOf([&] {
                QTemporaryDir folder;
                // getscu uses the study root model (-S) and writes each received object into the
                // folder given by -od; the run checks that 200 files arrived.
                return tool(QStringLiteral("getscu"),
                            {"-S", "-aet", test::Orthanc::kViewerAe, "-aec", test::Orthanc::kAeTitle, "-k",
                             "QueryRetrieveLevel=SERIES", "-k", "StudyInstanceUID=" + request.studyUid, "-k",
                             "SeriesInstanceUID=" + request.seriesUid, "-od", folder.path(), "127.0.0.1",
                             QString::number(orthanc.dicomPort())})
                       && QDir(folder.path()).entryList(QDir::Files).size() == kPictures;
            }));
            sendOurs.push_back(millisecondsOf([&] {
                int stored = 0;
                const pacs::Status status = pacs::sendItems(orthanc.connection(), jpegs, sender, uids,
                                                            [&](int, const pacs::ItemAnswer &answer) { stored += answer.stored; });
                return status.ok() && stored == kJpegs;
            }));
            sendTheirs.push_back(millisecondsOf([&] {
                // -xy proposes the JPEG baseline transfer syntax the img2dcm objects are encoded
                // in, and all 50 go in one storescu call.
                return tool(QStringLiteral("storescu"), QStringList{"-xy", "-aet", test::Orthanc::kViewerAe, "-aec",
                                                                    test::Orthanc::kAeTitle, "127.0.0.1",
                                                                    QString::number(orthanc.dicomPort())} + converted);
            }));
        }
    } catch (const std::runtime_error &failure) {
        // Any failed run ends the bench; leaving main destroys the Orthanc object and so stops its
        // process.
        std::fprintf(stderr, "imagora_pacs_bench: %s\n", failure.what());
        return 1;
    }
    // Each line compares the medians of the five runs on both sides.
    report("fetch", median(fetchOurs), median(fetchTheirs), "getscu");
    report("send", median(sendOurs), median(sendTheirs), "storescu");
    return 0;
}

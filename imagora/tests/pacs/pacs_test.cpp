// The PACS services against a real Orthanc on loopback ports: echo, find by
// each key, get and move into a record folder, the wrong-patient study,
// send of a JPEG and a DICOM item read back through the REST API, the bad
// peers, and the command-line tool.
#include "dicom_files.h"
#include "orthanc.h"

#include "pacs/echo.h"
#include "pacs/filing.h"
#include "pacs/find.h"
#include "pacs/store.h"

#include <gtest/gtest.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <thread>

namespace imagora {
namespace {

using namespace pacs;
using test::Orthanc;

// One object of the test studies.
struct Object {
    // Raw DICOM strings: the name with a caret between family and given name, and the date as
    // YYYYMMDD.
    const char *patientName;
    const char *patientId;
    const char *study;
    const char *series;
    const char *date;
    const char *modality;
};

// Two patients: Jana Nováková with a CT study of two series and an
// ultrasound study; Petr Dvořák with one X-ray study.
constexpr const char *kCt = "1.2.826.0.1.3680043.2.1143.58.1";
constexpr const char *kUs = "1.2.826.0.1.3680043.2.1143.58.2";
constexpr const char *kXray = "1.2.826.0.1.3680043.2.1143.58.3";
// The CT study has three objects in its first series and one in its second; the US study has two
// and the X-ray study one. Tests count series and pictures against these rows.
const Object kObjects[] = {
    {"Nováková^Jana", "8551011234", kCt, "1.2.826.0.1.3680043.2.1143.58.1.1", "20260110", "CT"},
    {"Nováková^Jana", "8551011234", kCt, "1.2.826.0.1.3680043.2.1143.58.1.1", "20260110", "CT"},
    {"Nováková^Jana", "8551011234", kCt, "1.2.826.0.1.3680043.2.1143.58.1.1", "20260110", "CT"},
    {"Nováková^Jana", "8551011234", kCt, "1.2.826.0.1.3680043.2.1143.58.1.2", "20260110", "CT"},
    {"Nováková^Jana", "8551011234", kUs, "1.2.826.0.1.3680043.2.1143.58.2.1", "20260305", "US"},
    {"Nováková^Jana", "8551011234", kUs, "1.2.826.0.1.3680043.2.1143.58.2.1", "20260305", "US"},
    {"Dvořák^Petr", "7001011111", kXray, "1.2.826.0.1.3680043.2.1143.58.3.1", "20251201", "CR"},
};

// The record's patient, with the ID written with a slash; filing must take it as the same ID the
// files carry without one.
const RecordPatient kJana{QStringLiteral("Nováková"), QStringLiteral("Jana"), QStringLiteral("855101/1234")};

// A small picture of `object` as an uncompressed DICOM file.
bool writeObject(const QString &path, const Object &object, int number)
{
    test::DicomContent content;
    content.patientName = object.patientName;
    content.patientId = object.patientId;
    content.modality = object.modality;
    // writeDicom makes the picture first; the file is then reloaded to set the study, series and
    // date tags it does not take.
    if (!test::writeDicom(path, content))
        return false;
    DcmFileFormat file;
    if (file.loadFile(path.toLocal8Bit().constData()).bad())
        return false;
    DcmDataset &d = *file.getDataset();
    // ISO_IR 192 declares UTF-8, so the accented names are read back as written.
    d.putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 192");
    d.putAndInsertString(DCM_StudyInstanceUID, object.study);
    d.putAndInsertString(DCM_SeriesInstanceUID, object.series);
    d.putAndInsertString(DCM_StudyDate, object.date);
    d.putAndInsertString(DCM_SeriesDate, object.date);
    // number is the object's position counted from 1.
    d.putAndInsertString(DCM_InstanceNumber, std::to_string(number).c_str());
    return file.saveFile(path.toLocal8Bit().constData(), EXS_LittleEndianExplicit).good();
}

// Collects the distinct study UIDs of all rows and always goes on to the next row; status is
// filled only when asked for.
std::set<QString> studiesFound(const Connection &connection, const StudyQuery &query, Status *status = nullptr)
{
    std::set<QString> found;
    const Status result = findStudies(connection, query, [&](const StudyRow &row) {
        found.insert(row.studyUid);
        return true;
    });
    if (status)
        *status = result;
    return found;
}

// Hidden scratch folders left in a record folder.
QStringList leftovers(const QString &folder)
{
    // A fetch's scratch folders are hidden directories, so an empty list means it left none
    // behind.
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

class PacsTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. Without the program nothing is made and SetUp skips each
    // test. A start error is kept in startError_ and reported by each test, not here.
    static void SetUpTestSuite()
    {
        if (!Orthanc::installed())
            return;
        files_ = new QTemporaryDir;
        orthanc_ = new Orthanc;
        startError_ = orthanc_->start({});
        if (!startError_.isEmpty())
            return;
        QStringList paths;
        int number = 0;
        for (const Object &object : kObjects) {
            const QString path = QDir(files_->path()).filePath(QStringLiteral("object%1.dcm").arg(++number));
            // An ASSERT here only leaves this function, so the objects after a failed one are
            // neither written nor stored.
            ASSERT_TRUE(writeObject(path, object, number));
            paths << path;
        }
        ASSERT_EQ(orthanc_->store(paths), 0);
    }
    // Deleting the Orthanc stops its process before the files go; both pointers are null when
    // set-up ended early, and delete on null does nothing.
    static void TearDownTestSuite()
    {
        delete orthanc_;
        orthanc_ = nullptr;
        delete files_;
        files_ = nullptr;
    }
    void SetUp() override
    {
        if (!Orthanc::installed())
            GTEST_SKIP() << Orthanc::kProgram << " is not installed (Debian package orthanc)";
        // Each test fails with Orthanc's own reason when the shared start failed.
        ASSERT_TRUE(startError_.isEmpty()) << startError_.toStdString();
    }

    static inline Orthanc *orthanc_ = nullptr;
    static inline QTemporaryDir *files_ = nullptr;
    static inline QString startError_;
};

TEST_F(PacsTest, EchoIsAnswered)
{
    const Status status = echo(orthanc_->connection());
    EXPECT_TRUE(status.ok()) << describe(status).toStdString();
}

TEST_F(PacsTest, FindsStudiesByEachKey)
{
    struct Case {
        const char *name;
        StudyQuery query;
        std::set<QString> expected;
    };
    // Both studies of the first patient.
    const std::set<QString> jana{kCt, kUs};
    // Each query is ID, name, from and to. The name cases show matching ignores case and accents
    // and takes the start of a name; the one-day case shows the date bounds are inclusive, and a
    // missing end leaves the range open.
    const Case cases[] = {
        {"birth number with separator", {QStringLiteral("855101/1234"), {}, {}, {}}, jana},
        {"birth number without separator", {QStringLiteral("8551011234"), {}, {}, {}}, jana},
        {"other ID", {QStringLiteral("7001011111"), {}, {}, {}}, {kXray}},
        {"unknown ID", {QStringLiteral("1111111111"), {}, {}, {}}, {}},
        {"family name without accents, lower case", {{}, QStringLiteral("novakova"), {}, {}}, jana},
        {"both names with accents, upper case", {{}, QStringLiteral("JANA NOVÁKOVÁ"), {}, {}}, jana},
        {"name with caret", {{}, QStringLiteral("Dvorak^Petr"), {}, {}}, {kXray}},
        {"start of the name", {{}, QStringLiteral("dvo"), {}, {}}, {kXray}},
        {"a name nobody has", {{}, QStringLiteral("Svoboda"), {}, {}}, {}},
        {"date range", {{}, {}, QDate(2026, 1, 1), QDate(2026, 2, 1)}, {kCt}},
        {"open end", {{}, {}, QDate(2026, 2, 1), {}}, {kUs}},
        {"one day", {{}, {}, QDate(2025, 12, 1), QDate(2025, 12, 1)}, {kXray}},
        {"name and dates", {{}, QStringLiteral("novakova"), QDate(2026, 3, 1), QDate(2026, 3, 31)}, {kUs}},
    };
    for (const Case &c : cases) {
        Status status;
        // The status is checked too, so an empty result and a failed search are told apart.
        EXPECT_EQ(studiesFound(orthanc_->connection(), c.query, &status), c.expected) << c.name;
        EXPECT_TRUE(status.ok()) << c.name << ": " << describe(status).toStdString();
    }
}

TEST_F(PacsTest, StudyRowsCarryThePatientAndCounts)
{
    std::vector<StudyRow> rows;
    // The ID of the X-ray patient, who has one study with one object.
    ASSERT_TRUE(findStudies(orthanc_->connection(), {QStringLiteral("7001011111"), {}, {}, {}}, [&](const StudyRow &row) {
        rows.push_back(row);
        return true;
    }).ok());
    ASSERT_EQ(rows.size(), 1u);
    // The caret of the stored name comes back as a space.
    EXPECT_EQ(rows[0].patientName, QStringLiteral("Dvořák Petr"));
    EXPECT_EQ(rows[0].date, QStringLiteral("20251201"));
    EXPECT_EQ(rows[0].series, 1);
    EXPECT_EQ(rows[0].pictures, 1);
}

TEST_F(PacsTest, FindsTheSeriesOfAStudy)
{
    std::vector<SeriesRow> rows;
    ASSERT_TRUE(findSeries(orthanc_->connection(), QString::fromLatin1(kCt), [&](const SeriesRow &row) {
        rows.push_back(row);
        return true;
    }).ok());
    ASSERT_EQ(rows.size(), 2u);
    // Rows come in the node's order; sorting by UID puts the series ending in .1, with three
    // pictures, before the one ending in .2.
    std::sort(rows.begin(), rows.end(), [](const SeriesRow &a, const SeriesRow &b) { return a.seriesUid < b.seriesUid; });
    EXPECT_EQ(rows[0].modality, QStringLiteral("CT"));
    EXPECT_EQ(rows[0].pictures, 3);
    EXPECT_EQ(rows[1].pictures, 1);
}

TEST_F(PacsTest, StoppingAFindCancelsIt)
{
    int rows = 0;
    // After the first row ++rows < 1 is 1 < 1, false, so the search must stop as Cancelled after
    // exactly one row.
    const Status status = findStudies(orthanc_->connection(), {}, [&](const StudyRow &) { return ++rows < 1; });
    EXPECT_EQ(status.outcome, Outcome::Cancelled);
    EXPECT_EQ(rows, 1);
    // An echo right after shows the node still answers once the search is cancelled.
    EXPECT_TRUE(echo(orthanc_->connection()).ok()) << "the node goes on after a cancel";
}

TEST_F(PacsTest, FetchesAStudyIntoTheRecordByGetAndByMove)
{
    for (const Method method : {Method::Get, Method::Move}) {
        const char *name = method == Method::Get ? "C-GET" : "C-MOVE";
        QTemporaryDir record;
        std::vector<std::pair<int, int>> steps;
        // An empty series UID asks for the whole study; the callback records each (received,
        // total) step.
        const FetchResult result = fetchIntoRecord(orthanc_->connection(), {QString::fromLatin1(kCt), {}, method},
                                                   record.path(), kJana,
                                                   [&](int received, int total) { steps.emplace_back(received, total); });
        EXPECT_TRUE(result.ok()) << name << ": " << describe(result.retrieval.status).toStdString();
        // The CT study holds four objects in two series, so all four must arrive and lie as plain
        // files in the record folder.
        EXPECT_EQ(result.retrieval.received, 4) << name;
        EXPECT_EQ(result.filed.size(), 4) << name;
        EXPECT_EQ(QDir(record.path()).entryList(QDir::Files).size(), 4) << name;
        EXPECT_TRUE(leftovers(record.path()).isEmpty()) << name;
        EXPECT_FALSE(steps.empty()) << name << ": progress was reported";
        for (const QString &path : result.filed)
            EXPECT_EQ(readDicomPatient(path).id, QStringLiteral("8551011234")) << name;
    }
}

TEST_F(PacsTest, FetchesOneSeries)
{
    QTemporaryDir record;
    // Naming the second CT series limits the fetch to its one object.
    const FetchResult result = fetchIntoRecord(orthanc_->connection(),
        {QString::fromLatin1(kCt), QStringLiteral("1.2.826.0.1.3680043.2.1143.58.1.2"), Method::Get}, record.path(), kJana);
    EXPECT_TRUE(result.ok()) << describe(result.retrieval.status).toStdString();
    EXPECT_EQ(result.filed.size(), 1);
}

TEST_F(PacsTest, AStudyOfAnotherPatientIsNotFiled)
{
    QTemporaryDir record;
    // The X-ray study belongs to the other patient: the retrieval succeeds, yet nothing is filed
    // and its one object is listed in otherPatient.
    const FetchResult result = fetchIntoRecord(orthanc_->connection(), {QString::fromLatin1(kXray), {}, Method::Get},
                                               record.path(), kJana);
    EXPECT_TRUE(result.retrieval.status.ok());
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.filed.isEmpty());
    ASSERT_EQ(result.otherPatient.size(), 1u);
    EXPECT_EQ(result.otherPatient[0].patient.id, QStringLiteral("7001011111"));
    EXPECT_TRUE(QDir(record.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(leftovers(record.path()).isEmpty());
}

TEST_F(PacsTest, ACancelledFetchFilesNothing)
{
    QTemporaryDir record;
    // No progress callback; the cancel callback returns true at once, so nothing, not even a
    // scratch folder, may stay.
    const FetchResult result = fetchIntoRecord(orthanc_->connection(), {QString::fromLatin1(kCt), {}, Method::Get},
                                               record.path(), kJana, {}, [] { return true; });
    EXPECT_EQ(result.retrieval.status.outcome, Outcome::Cancelled);
    EXPECT_TRUE(result.filed.isEmpty());
    EXPECT_TRUE(QDir(record.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(leftovers(record.path()).isEmpty());
}

TEST_F(PacsTest, AMoveWithTheReceivePortTakenSaysSo)
{
    QTcpServer taken;
    // The QTcpServer holds the receive port, so a C-MOVE that must listen there fails on this side
    // as LocalFailed.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    Connection connection = orthanc_->connection();
    connection.local.receivePort = taken.serverPort();
    QTemporaryDir record;
    const FetchResult result = fetchIntoRecord(connection, {QString::fromLatin1(kCt), {}, Method::Move}, record.path(), kJana);
    EXPECT_EQ(result.retrieval.status.outcome, Outcome::LocalFailed);
    EXPECT_TRUE(result.filed.isEmpty());
}

// The instance of the node with `sopInstanceUid`, its Orthanc ID.
QString instanceId(const Orthanc &orthanc, const QString &sopInstanceUid)
{
    // A POST of a UID to /tools/lookup returns matching resources of every level; only the entry
    // of type Instance gives the ID, and none gives an empty string.
    const QJsonArray found = orthanc.restJson(QStringLiteral("/tools/lookup"), sopInstanceUid.toUtf8()).array();
    for (const auto &entry : found)
        if (entry.toObject().value(QStringLiteral("Type")).toString() == QStringLiteral("Instance"))
            return entry.toObject().value(QStringLiteral("ID")).toString();
    return {};
}

QString tagOf(const QString &path, const DcmTagKey &key)
{
    DcmFileFormat file;
    OFString value;
    // Empty when the file cannot be read or the tag is missing; findAndGetOFStringArray keeps a
    // value with several parts whole.
    if (file.loadFile(path.toLocal8Bit().constData()).good())
        file.getDataset()->findAndGetOFStringArray(key, value);
    return QString::fromUtf8(value.c_str());
}

TEST_F(PacsTest, SendsAJpegAndADicomItemThatReadBackTheSame)
{
    QTemporaryDir here;
    const QString jpeg = here.filePath(QStringLiteral("picture.jpg"));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    ASSERT_TRUE(picture.save(jpeg, "JPEG"));
    const QString dicom = here.filePath(QStringLiteral("item.dcm"));
    ASSERT_TRUE(writeObject(dicom, {"Nováková^Jana", "8551011234", "1.2.826.0.1.3680043.2.1143.58.9",
                                    "1.2.826.0.1.3680043.2.1143.58.9.1", "20261214", "US"}, 1));
    const QString broken = here.filePath(QStringLiteral("broken.jpg"));
    // An empty file named .jpg, to be refused as the third item.
    QFile(broken).open(QIODevice::WriteOnly);

    const Patient patient{QStringLiteral("Nováková"), QStringLiteral("Jana"), QStringLiteral("8551011234"),
                          QDate(1985, 1, 1), QStringLiteral("F")};
    const QString ini = here.filePath(QStringLiteral("record.ini"));
    // recordUids makes the pair on first use and keeps it in the ini file; later calls read the
    // same pair back.
    const RecordUids uids = recordUids(ini);
    ASSERT_FALSE(uids.study.isEmpty());
    EXPECT_EQ(recordUids(ini).study, uids.study) << "made once per record";
    EXPECT_EQ(recordUids(ini).series, uids.series);

    const QDateTime taken(QDate(2026, 12, 1), QTime(9, 30));
    // One slot per item; at throws when the callback gives an index outside the three.
    std::vector<ItemAnswer> answers(3);
    const Status status = sendItems(orthanc_->connection(), {{jpeg, false, taken}, {dicom, true, {}}, {broken, false, taken}},
                                    patient, uids, [&](int index, const ItemAnswer &answer) { answers.at(index) = answer; });
    // The overall status stays ok although one item was refused; each item's result is in answers.
    ASSERT_TRUE(status.ok()) << describe(status).toStdString();
    EXPECT_TRUE(answers[0].stored) << answers[0].reason.toStdString();
    EXPECT_TRUE(answers[1].stored) << answers[1].reason.toStdString();
    EXPECT_FALSE(answers[2].stored);
    EXPECT_FALSE(answers[2].reason.isEmpty()) << "a refused item says why";

    // The picture: a Secondary Capture of the record's patient, study and series.
    const QJsonArray studies = orthanc_->restJson(QStringLiteral("/tools/find"),
        QJsonDocument(QJsonObject{{"Level", "Instance"}, {"Expand", true},
                                  {"Query", QJsonObject{{"StudyInstanceUID", uids.study}}}}).toJson()).array();
    ASSERT_EQ(studies.size(), 1);
    const QString id = studies[0].toObject().value(QStringLiteral("ID")).toString();
    const QJsonObject tags = orthanc_->restJson(QStringLiteral("/instances/%1/simplified-tags").arg(id)).object();
    // The name is stored with a caret between family and given name; birth date and sex come from
    // the Patient passed to sendItems.
    EXPECT_EQ(tags.value(QStringLiteral("PatientName")).toString(), QStringLiteral("Nováková^Jana"));
    EXPECT_EQ(tags.value(QStringLiteral("PatientID")).toString(), QStringLiteral("8551011234"));
    EXPECT_EQ(tags.value(QStringLiteral("PatientBirthDate")).toString(), QStringLiteral("19850101"));
    EXPECT_EQ(tags.value(QStringLiteral("PatientSex")).toString(), QStringLiteral("F"));
    EXPECT_EQ(tags.value(QStringLiteral("SeriesInstanceUID")).toString(), uids.series);
    EXPECT_EQ(tags.value(QStringLiteral("SOPClassUID")).toString(), QStringLiteral(UID_SecondaryCaptureImageStorage));
    EXPECT_EQ(tags.value(QStringLiteral("Modality")).toString(), QStringLiteral("OT")) << "a series needs its modality";
    // ContentDate comes from the item's taken time, and Columns matches the JPEG's 64-pixel width.
    EXPECT_EQ(tags.value(QStringLiteral("ContentDate")).toString(), QStringLiteral("20261201"));
    EXPECT_EQ(tags.value(QStringLiteral("Columns")).toString(), QStringLiteral("64"));

    // The DICOM item: its data set comes back unchanged.
    const QString dicomId = instanceId(*orthanc_, tagOf(dicom, DCM_SOPInstanceUID));
    ASSERT_FALSE(dicomId.isEmpty());
    const QString back = here.filePath(QStringLiteral("back.dcm"));
    QFile backFile(back);
    ASSERT_TRUE(backFile.open(QIODevice::WriteOnly));
    backFile.write(orthanc_->rest(QStringLiteral("/instances/%1/file").arg(dicomId)));
    backFile.close();
    // Each compared tag must read the same in the sent file and in Orthanc's copy.
    for (const DcmTagKey &key : {DCM_PatientName, DCM_PatientID, DCM_StudyInstanceUID, DCM_SOPClassUID, DCM_Rows, DCM_Columns})
        EXPECT_EQ(tagOf(back, key), tagOf(dicom, key)) << key.toString().c_str();
    DcmFileFormat sentFile, backData;
    ASSERT_TRUE(sentFile.loadFile(dicom.toLocal8Bit().constData()).good());
    ASSERT_TRUE(backData.loadFile(back.toLocal8Bit().constData()).good());
    const Uint16 *sentPixels = nullptr, *backPixels = nullptr;
    unsigned long sentCount = 0, backCount = 0;
    sentFile.getDataset()->findAndGetUint16Array(DCM_PixelData, sentPixels, &sentCount);
    backData.getDataset()->findAndGetUint16Array(DCM_PixelData, backPixels, &backCount);
    ASSERT_EQ(sentCount, backCount);
    ASSERT_GT(sentCount, 0u);
    // The pixel data is read as 16-bit words on both sides; equal counts and values mean the
    // pixels came back unchanged.
    EXPECT_TRUE(std::equal(sentPixels, sentPixels + sentCount, backPixels));
}

// ---- Bad peers ----

TEST_F(PacsTest, AWrongAeTitleIsRefused)
{
    // Orthanc checks the called AE title (checkCalledAe is on by default), so the echo is refused.
    Connection connection = orthanc_->connection();
    connection.node.aeTitle = QStringLiteral("NOTORTHANC");
    const Status status = echo(connection);
    EXPECT_EQ(status.outcome, Outcome::Refused) << describe(status).toStdString();
}

TEST(PacsBadPeer, NobodyListening)
{
    Connection connection;
    // A port nobody listens on; connectSeconds bounds the wait before Unreachable.
    connection.node = {QStringLiteral("none"), QStringLiteral("NONE"), QStringLiteral("127.0.0.1"), test::freePort(), {}};
    connection.local.connectSeconds = 2;
    const Status status = echo(connection);
    EXPECT_EQ(status.outcome, Outcome::Unreachable) << describe(status).toStdString();
    EXPECT_FALSE(status.reason.isEmpty());
}

// A peer on a loopback port that takes each connection and either says
// nothing or answers `reply` to whatever comes, then waits.
class FakePeer {
public:
    // Binds to a loopback port the kernel picks and listens with a backlog of 4; port_ stays 0 if
    // any step fails, which the tests check. The serving thread starts only after the port is
    // known.
    explicit FakePeer(QByteArray reply = {}) : reply_(std::move(reply))
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 && ::listen(fd_, 4) == 0
            && ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakePeer()
    {
        // serve sees done_ within one 100 ms poll; joining before close keeps the thread from
        // polling a closed descriptor.
        done_ = true;
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }

private:
    // Polls the listening socket every 100 ms so it notices done_. Accepted sockets are kept open
    // until the end, so the caller sees a peer that is connected but silent.
    void serve()
    {
        std::vector<int> accepted;
        while (!done_) {
            pollfd wait{fd_, POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0)
                continue;
            const int peer = ::accept(fd_, nullptr, nullptr);
            accepted.push_back(peer);
            // With a reply set: wait up to 2 s for any bytes, read at most 256 and answer once,
            // whatever came.
            if (!reply_.isEmpty()) {
                char request[256];
                pollfd incoming{peer, POLLIN, 0};
                if (::poll(&incoming, 1, 2000) > 0 && ::read(peer, request, sizeof request) > 0)
                    (void)::write(peer, reply_.constData(), size_t(reply_.size()));
            }
        }
        for (const int peer : accepted)
            ::close(peer);
    }

    QByteArray reply_;
    int fd_ = -1;
    int port_ = 0;
    // Written by the destructor's thread and read by serve's, hence atomic.
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// One-second time-outs keep the fake-peer tests short.
Connection connectionTo(int port)
{
    Connection connection;
    connection.node = {QStringLiteral("fake"), QStringLiteral("FAKE"), QStringLiteral("127.0.0.1"), port, {}};
    connection.local.connectSeconds = 1;
    connection.local.responseSeconds = 1;
    return connection;
}

// A peer that takes the connection and never says a word: the time-outs
// of the settings end the wait.
TEST(PacsBadPeer, APeerThatSaysNothingTimesOut)
{
    FakePeer silent;
    ASSERT_NE(silent.port(), 0);
    const Connection connection = connectionTo(silent.port());
    const Status echoed = echo(connection);
    QTemporaryDir record;
    const FetchResult fetched = fetchIntoRecord(connection, {QStringLiteral("1.2.3"), {}, Method::Get}, record.path(), kJana);
    const Status found = findStudies(connection, {}, [](const StudyRow &) { return true; });
    // Echo, fetch and find must all end as NoAnswer through the response time-out rather than
    // hang.
    EXPECT_EQ(echoed.outcome, Outcome::NoAnswer) << describe(echoed).toStdString();
    EXPECT_EQ(fetched.retrieval.status.outcome, Outcome::NoAnswer) << describe(fetched.retrieval.status).toStdString();
    EXPECT_EQ(found.outcome, Outcome::NoAnswer) << describe(found).toStdString();
    EXPECT_TRUE(QDir(record.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(leftovers(record.path()).isEmpty());
}

// A peer that is no DICOM node (a web server's answer): a failure with
// DCMTK's reason, nothing filed.
TEST(PacsBadPeer, APeerThatSendsGarbageFails)
{
    FakePeer web(QByteArrayLiteral("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n"));
    ASSERT_NE(web.port(), 0);
    const Connection connection = connectionTo(web.port());
    const Status echoed = echo(connection);
    // Only required not to be Done, with a reason given; which failure DCMTK reports is left open.
    EXPECT_NE(echoed.outcome, Outcome::Done);
    EXPECT_FALSE(echoed.reason.isEmpty());
    QTemporaryDir record;
    const FetchResult fetched = fetchIntoRecord(connection, {QStringLiteral("1.2.3"), {}, Method::Get}, record.path(), kJana);
    EXPECT_FALSE(fetched.retrieval.status.ok());
    // Hidden entries and folders count too: the record folder must stay completely empty.
    EXPECT_TRUE(QDir(record.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// Over TLS the node must show a certificate of the CA in the settings, made
// for the host the settings name.
TEST(PacsTls, TheNodeIsCheckedAgainstTheCaFileAndItsHost)
{
    if (!Orthanc::installed())
        GTEST_SKIP() << Orthanc::kProgram << " is not installed (Debian package orthanc)";
    Orthanc orthanc;
    Orthanc::Options options;
    options.tls = true;
    const QString error = orthanc.start(options);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    Connection connection = orthanc.connection();
    connection.node.caFile = orthanc.caFile();
    Status status = echo(connection);
    EXPECT_TRUE(status.ok()) << describe(status).toStdString();
    std::set<QString> none;
    // The TLS Orthanc has nothing stored, so the search succeeds over TLS with no rows.
    EXPECT_EQ(studiesFound(connection, {}, &status), none);
    EXPECT_TRUE(status.ok()) << describe(status).toStdString();

    // A CA that did not sign the node's certificate must fail the handshake.
    connection.node.caFile = orthanc.otherCaFile();
    status = echo(connection);
    EXPECT_EQ(status.outcome, Outcome::TlsFailed) << describe(status).toStdString();

    connection.node.caFile = orthanc.caFile();
    for (const char *host : {"localhost", "127.0.0.2"}) {
        connection.node.host = QString::fromLatin1(host);
        status = echo(connection);
        if (connection.node.host == "localhost")
            EXPECT_TRUE(status.ok()) << describe(status).toStdString();
        else
            EXPECT_EQ(status.outcome, Outcome::TlsFailed) << "a certificate for another host: " << describe(status).toStdString();
    }
    connection.node.host = QStringLiteral("127.0.0.1");

    // An empty CA file means plain DICOM to the TLS port; connectSeconds bounds the wait.
    connection.node.caFile.clear();
    connection.local.connectSeconds = 2;
    EXPECT_FALSE(echo(connection).ok()) << "plain DICOM to a TLS port";
}

TEST(PacsBadPeer, AnUnreadableCaFileFailsBeforeConnecting)
{
    Connection connection;
    // The CA path cannot be read, so TlsFailed comes before any connection; no node listens on the
    // port.
    connection.node = {QStringLiteral("tls"), QStringLiteral("TLS"), QStringLiteral("127.0.0.1"), test::freePort(),
                       QStringLiteral("/nonexistent/ca.pem")};
    EXPECT_EQ(echo(connection).outcome, Outcome::TlsFailed);
}

TEST(PacsNames, MatchIgnoresCaseAccentsAndCarets)
{
    struct Case {
        const char *query;
        const char *name;
        bool matches;
    };
    // Every query word must match the start of a word of the name, so "nov" matches and "ova" does
    // not. Carets and spaces both split words, and an empty query matches anyone.
    const Case cases[] = {
        {"novakova", "Nováková^Jana", true},
        {"NOVÁKOVÁ", "NOVAKOVA^JANA", true},
        {"jana novakova", "Nováková^Jana", true},
        {"Novakova^Jana", "Nováková^Jana", true},
        {"nov", "Nováková^Jana", true},
        {"jan nov", "Nováková^Jana", true},
        {"ova", "Nováková^Jana", false},
        {"novakova petr", "Nováková^Jana", false},
        {"Dvořák", "Dvorak^Petr", true},
        {"", "Anyone^Else", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nameMatches(QString::fromUtf8(c.query), QString::fromUtf8(c.name)), c.matches) << c.query << " / " << c.name;
}

// Birth date and sex come from the birth number for the pictures sent.
TEST(PacsPatient, BirthDateAndSexFromTheBirthNumber)
{
    struct Case {
        const char *number;
        QDate birth;
        const char *sex;
    };
    // Invalid numbers give a null date and an empty sex.
    const Case cases[] = {
        {"855101/1234", QDate(1985, 1, 1), "F"},
        {"7501011234", QDate(1975, 1, 1), "M"},
        {"045212/1234", QDate(2004, 2, 12), "F"},      // women's months start at 51
        {"042212/1236", QDate(2004, 2, 12), "M"},      // a month raised by 20
        {"047212/1234", QDate(2004, 2, 12), "F"},      // raised by 50 and 20
        {"450101/123", QDate(1945, 1, 1), "M"},        // nine digits: before 1954
        {"851301/1234", QDate(), ""},                  // no 13th month
        {"abc", QDate(), ""},
        {"", QDate(), ""},
    };
    for (const Case &c : cases) {
        const Patient p = patientOfRecord(QStringLiteral("Nováková"), QStringLiteral("Jana"), QString::fromLatin1(c.number));
        EXPECT_EQ(p.birthDate, c.birth) << c.number;
        EXPECT_EQ(p.sex, QString::fromLatin1(c.sex)) << c.number;
        // The ID is always kept exactly as given, slash included.
        EXPECT_EQ(p.id, QString::fromLatin1(c.number)) << c.number;
    }
}

// A record of the database names one study and series whatever session
// sends it; another record, or a record's leftover file, never lends its own.
TEST(PacsRecordUids, ARecordOfTheDatabaseAlwaysNamesTheSameStudy)
{
    const QDateTime time(QDate(2026, 12, 13), QTime(10, 15));
    // UIDs under the 2.25 root must fit in 64 characters. mid(5) skips "2.25.", and the number
    // after it may start with 0 only when it is the single digit, as in "2.25.0" with size 6.
    const RecordUids uids = derivedRecordUids(QStringLiteral("855215/0002"), time);
    for (const QString &uid : {uids.study, uids.series}) {
        EXPECT_TRUE(uid.startsWith(QStringLiteral("2.25."))) << uid.toStdString();
        EXPECT_LE(uid.size(), 64) << uid.toStdString();
        EXPECT_FALSE(uid.mid(5).startsWith(QLatin1Char('0')) && uid.size() > 6) << uid.toStdString();
    }
    EXPECT_NE(uids.study, uids.series);
    // The slash does not change the UIDs, but another second or another number does; an empty ID
    // or a null time gives none.
    EXPECT_EQ(derivedRecordUids(QStringLiteral("8552150002"), time).study, uids.study) << "with or without the slash";
    EXPECT_NE(derivedRecordUids(QStringLiteral("855215/0002"), time.addSecs(1)).study, uids.study);
    EXPECT_NE(derivedRecordUids(QStringLiteral("855215/0003"), time).study, uids.study);
    EXPECT_TRUE(derivedRecordUids(QString(), time).study.isEmpty());
    EXPECT_TRUE(derivedRecordUids(QStringLiteral("855215/0002"), QDateTime()).study.isEmpty());

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("uids.ini"));
    // Made first and kept in the file; passing derived UIDs replaces them, and later plain calls
    // return the derived pair.
    const RecordUids other = recordUids(ini);  // a file's pictures sent before
    EXPECT_EQ(recordUids(ini, uids).study, uids.study);
    EXPECT_EQ(recordUids(ini).study, uids.study) << "kept for the window and the command line";
    EXPECT_NE(other.study, uids.study);
}

TEST(PacsNodes, ParsesAeAtHostPort)
{
    Node node;
    // The form is AE@host:port.
    EXPECT_TRUE(parseNode(QStringLiteral("ORTHANC@127.0.0.1:4242"), node));
    EXPECT_EQ(node.aeTitle, QStringLiteral("ORTHANC"));
    EXPECT_EQ(node.host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(node.port, 4242);
    // Refused: no host or port, an empty AE title, port 0 or above 65535, and an AE title of 18
    // characters, over DICOM's 16.
    for (const char *bad : {"ORTHANC", "ORTHANC@host", "@host:104", "A@host:0", "A@host:70000", "AETITLEFARTOOLONG1@h:1"})
        EXPECT_FALSE(parseNode(QString::fromLatin1(bad), node)) << bad;
}

}  // namespace
}  // namespace imagora

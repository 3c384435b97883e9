// imagora-pacs as a process against a real Orthanc: the lines it prints
// and its exit codes.
#include "dicom_files.h"
#include "orthanc.h"

#include <gtest/gtest.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <QDir>
#include <QJsonArray>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace imagora {
namespace {

using test::Orthanc;

// Outcome of one run of the tool. The code stays -1 when the run timed out or did not end
// normally, so a test can tell that apart from every real exit code, including the 0 to 3 checked
// below.
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

// Starts the tool binary whose path is built in as IMAGORA_PACS_TOOL and blocks for up to 120 s.
// It then gathers the exit code and both output streams, decoded as UTF-8 so non-ASCII names can
// be compared as text.
ToolRun tool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(IMAGORA_PACS_TOOL), arguments);
    ToolRun run;
    // On timeout nothing is read, so the run comes back with code -1 and empty output.
    if (!process.waitForFinished(120000))
        return run;
    // A crash maps to -1 rather than to whatever exitCode reports for an abnormal end.
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Each test gets its own Orthanc holding two patients with one study each, and a node string that
// points the tool at it.
class PacsToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Orthanc::installed())
            GTEST_SKIP() << Orthanc::kProgram << " is not installed (Debian package orthanc)";
        const QString error = orthanc_.start({});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // The node in the title@host:port form the tool takes on its command line.
        node_ = QStringLiteral("%1@127.0.0.1:%2").arg(QString::fromLatin1(Orthanc::kAeTitle)).arg(orthanc_.dicomPort());
        // One study of Jana Nováková and one of Petr Dvořák.
        QStringList files;
        // Both names carry non-ASCII letters so that the search and the printed names test
        // character handling.
        for (const auto &[name, id] : {std::pair{"Nováková^Jana", "8551011234"}, std::pair{"Dvořák^Petr", "7001011111"}}) {
            test::DicomContent content;
            content.patientName = name;
            content.patientId = id;
            const QString path = QDir(files_.path()).filePath(QString::fromLatin1(id) + QStringLiteral(".dcm"));
            ASSERT_TRUE(test::writeDicom(path, content));
            DcmFileFormat file;
            ASSERT_TRUE(file.loadFile(path.toLocal8Bit().constData()).good());
            // ISO_IR 192 declares UTF-8, so the node reads the accented names as intended. The tag
            // is added after writeDicom, and the file is saved again below.
            file.getDataset()->putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 192");
            OFString study;
            // The study UID is kept in loop order so tests can address each study by index.
            file.getDataset()->findAndGetOFString(DCM_StudyInstanceUID, study);
            studies_ << QString::fromLatin1(study.c_str());
            ASSERT_TRUE(file.saveFile(path.toLocal8Bit().constData(), EXS_LittleEndianExplicit).good());
            files << path;
        }
        // Both files must reach the node before any test runs.
        ASSERT_EQ(orthanc_.store(files), 0);
    }

    Orthanc orthanc_;
    QTemporaryDir files_;
    QString node_;
    QStringList studies_;  // Jana's, then Petr's
};

TEST(PacsTool, HelpVersionAndUsage)
{
    EXPECT_EQ(tool({"--help"}).code, 0);
    EXPECT_TRUE(tool({"--version"}).out.startsWith(QStringLiteral("imagora-pacs ")));
    // Every argument list here must be rejected as a usage error: exit code 2 and a message on
    // stderr prefixed with the tool's name. Examples are no arguments, a node without host and
    // port, an unknown option, and a zero timeout.
    for (const QStringList &bad : {QStringList{}, QStringList{"echo"}, QStringList{"ping", "A@h:1"},
                                   QStringList{"echo", "nonode"}, QStringList{"find", "A@h:1", "--from", "yesterday"},
                                   QStringList{"get", "A@h:1", "--into", "/tmp"}, QStringList{"send", "A@h:1"},
                                   QStringList{"echo", "A@h:1", "--bogus"}, QStringList{"echo", "A@h:1", "--timeout", "0"}}) {
        const ToolRun run = tool(bad);
        EXPECT_EQ(run.code, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("imagora-pacs: "))) << run.err.toStdString();
    }
}

TEST(PacsTool, NoNodeIsAFailure)
{
    // Nothing listens on a port just found free, so the echo must fail. Exit 1 marks a failed
    // connection, as opposed to 2 for bad usage, and the 2 s timeout keeps the test short.
    const ToolRun run = tool({"echo", QStringLiteral("NONE@127.0.0.1:%1").arg(test::freePort()), "--timeout", "2"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("cannot connect"))) << run.err.toStdString();
}

TEST_F(PacsToolTest, EchoFindGetAndSend)
{
    ToolRun run = tool({"echo", node_});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("ECHO ")));

    // The lower-case, unaccented "novakova" must still find exactly one study. Its line is
    // tab-separated, starts with that study's UID, and shows the name with the caret turned into a
    // space.
    run = tool({"find", node_, "--name", "novakova"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("STUDY\t") + studies_[0])) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Nováková Jana")));

    // Asking by study UID goes one level down and lists that study's series.
    run = tool({"find", node_, "--study", studies_[0]});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("SERIES\t"))) << run.out.toStdString();

    QTemporaryDir record;
    // The patient ID is given with a slash while the stored one has none. The fetch must still
    // count it as the same patient and file the study.
    run = tool({"get", node_, "--study", studies_[0], "--into", record.path(), "--patient-id", "855101/1234"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("FILED\t"))) << run.out.toStdString();

    // The second study belongs to the other patient. The tool must answer OTHER-PATIENT with exit
    // 3, and the folder must still hold only the single file from the previous fetch.
    run = tool({"get", node_, "--study", studies_[1], "--into", record.path(), "--patient-id", "855101/1234"});
    EXPECT_EQ(run.code, 3);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("OTHER-PATIENT\t"))) << run.out.toStdString();
    EXPECT_EQ(QDir(record.path()).entryList(QDir::Files).size(), 1);

    const QString jpeg = QDir(files_.path()).filePath(QStringLiteral("photo.jpg"));
    QImage photo(32, 32, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(jpeg, "JPEG"));
    // The UIDs file does not exist yet; the send below is expected to work with that path.
    const QString ini = QDir(files_.path()).filePath(QStringLiteral("record.ini"));
    run = tool({"send", node_, "--surname", "Nováková", "--given", "Jana", "--patient-id", "8551011234", jpeg});
    // The same send without --uids is a usage error.
    EXPECT_EQ(run.code, 2) << "a picture needs the record's UIDs";
    run = tool({"send", node_, "--surname", "Nováková", "--given", "Jana", "--patient-id", "8551011234", "--uids", ini, jpeg});
    EXPECT_EQ(run.code, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("SENT\t%1\n").arg(jpeg));
    // Three studies on the node means the picture arrived as a study of its own beside the two
    // stored in SetUp.
    EXPECT_EQ(orthanc_.restJson(QStringLiteral("/studies")).array().size(), 3);
}

}  // namespace
}  // namespace imagora

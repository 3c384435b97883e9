// A node with 2,000 studies of one patient: the search lists all of them,
// and a search stopped early is stopped at the node, quickly.
#include "dicom_files.h"
#include "orthanc.h"

#include "pacs/echo.h"
#include "pacs/find.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <set>

namespace imagora {
namespace {

using namespace pacs;
using test::Orthanc;

constexpr int kStudies = 2000;

TEST(PacsManyStudies, FindListsThemAllAndStopsWhenTold)
{
    if (!Orthanc::installed())
        GTEST_SKIP() << Orthanc::kProgram << " is not installed (Debian package orthanc)";
    Orthanc orthanc;
    const QString error = orthanc.start({});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    // One small file, copied and given new study, series and instance UIDs
    // in one dcmodify call, then sent in one storescu call.
    QTemporaryDir files;
    const QString first = QDir(files.path()).filePath(QStringLiteral("s0000.dcm"));
    test::DicomContent content;
    content.width = 4;
    content.height = 4;
    ASSERT_TRUE(test::writeDicom(first, content));
    QStringList paths{first};
    for (int i = 1; i < kStudies; ++i) {
        const QString copy = QDir(files.path()).filePath(QStringLiteral("s%1.dcm").arg(i, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(QFile::copy(first, copy));
        paths << copy;
    }
    ASSERT_EQ(test::runTool(QStringLiteral("dcmodify"), QStringList{"-nb", "-gst", "-gse", "-gin"} + paths), 0);
    ASSERT_EQ(orthanc.store(paths), 0);

    std::set<QString> studies;
    int rows = 0;
    Status status = findStudies(orthanc.connection(), {QString::fromStdString(content.patientId), {}, {}, {}},
                                [&](const StudyRow &row) {
                                    ++rows;
                                    studies.insert(row.studyUid);
                                    return true;
                                });
    ASSERT_TRUE(status.ok()) << describe(status).toStdString();
    EXPECT_EQ(rows, kStudies);
    EXPECT_EQ(int(studies.size()), kStudies);

    rows = 0;
    status = findStudies(orthanc.connection(), {}, [&](const StudyRow &) { return ++rows < 100; });
    EXPECT_EQ(status.outcome, Outcome::Cancelled);
    EXPECT_EQ(rows, 100);
    EXPECT_TRUE(echo(orthanc.connection()).ok()) << "the node goes on after the cancel";
}

}  // namespace
}  // namespace imagora

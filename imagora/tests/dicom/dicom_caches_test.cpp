// What the viewer keeps of its DICOM files while a record is open: the
// header of each file (its patient and its place in the series, from one
// read), kept per version of a file: a file changed in place, at the same
// size and time of last change, is not read again; a new time makes it
// read again.
#include "dicom/header_cache.h"
#include "dicom_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace imagora {
namespace {

using test::DicomContent;
using test::writeDicom;
using test::writtenOf;

void rewrite(const QString &path, const QByteArray &from, const QByteArray &to, const QDateTime &written)
{
    ASSERT_TRUE(test::rewriteInPlace(path, from, to, written));
}

TEST(DicomHeaderCache, GivesPatientAndPlaceFromOneReadPerVersionOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("IM0001");
    DicomContent s;
    s.series = "1.2.826.0.1.3680043.2.1143.88";
    s.instance = 7;
    s.frames = 3;
    ASSERT_TRUE(writeDicom(path, s));
    DicomHeaderCache headers;
    const DicomHeader first = headers.of(path);
    ASSERT_TRUE(first.patient.read && first.place.read);
    EXPECT_EQ(first.patient.name, "Novak^Jan");
    EXPECT_EQ(first.patient.id, "7501011234");
    EXPECT_EQ(first.place.series, QString::fromStdString(s.series));
    EXPECT_EQ(first.place.instance, 7);
    EXPECT_EQ(first.place.frames, 3);

    // Another patient at the same size and time: the same version, not read.
    const QDateTime written = writtenOf(path);
    rewrite(path, "Novak^Jan", "Kolar^Eva", written);
    EXPECT_EQ(headers.of(path).patient.name, "Novak^Jan");
    // A new time: read again.
    rewrite(path, "Kolar^Eva", "Kolar^Eva", written.addSecs(5));
    EXPECT_EQ(headers.of(path).patient.name, "Kolar^Eva");
    EXPECT_EQ(headers.of(path).place.instance, 7);
    // A new record reads every file again.
    rewrite(path, "Kolar^Eva", "Dvora^Ida", written.addSecs(5));
    headers.forget();
    EXPECT_EQ(headers.of(path).patient.name, "Dvora^Ida");

    // No DICOM file, no file: nothing read of either.
    QFile text(dir.filePath("note.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    for (const QString &other : {text.fileName(), dir.filePath("missing")}) {
        const DicomHeader none = headers.of(other);
        EXPECT_FALSE(none.patient.read || none.place.read) << other.toStdString();
    }
}

}  // namespace
}  // namespace imagora

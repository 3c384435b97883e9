// What the viewer keeps of its DICOM files while a record is open: the
// header of each file (its patient and its place in the series, from one
// read) and the decoded pictures of the stack on screen. Both are kept
// per version of a file: a file changed in place, at the same size and
// time of last change, is not read again; a new time makes it read again.
#include "dicom/header_cache.h"
#include "dicom/picture_cache.h"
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

class DicomPictureCacheTest : public ::testing::Test {
protected:
    // A 16 x 8 16-bit picture of one value (256 bytes of pixel words).
    QString picture(const QString &name, int value)
    {
        DicomContent s;
        s.sample = [value](int, int, int, int) { return value; };
        EXPECT_TRUE(writeDicom(dir.filePath(name), s));
        return dir.filePath(name);
    }
    static int valueOf(const std::shared_ptr<const DicomPicture> &p) { return int(p->value(0, 0, 0)); }

    QTemporaryDir dir;
};

TEST_F(DicomPictureCacheTest, KeepsEachVersionOfAFileOnce)
{
    const QString a = picture("a", 100);
    DicomPictureCache cache;
    const auto first = cache.load(a);
    ASSERT_TRUE(first->ok());
    EXPECT_EQ(pictureBytes(*first), 256);
    EXPECT_EQ(cache.load(a), first);
    EXPECT_EQ(cache.bytes(), 256);

    // Changed in place at the same size and time: the kept picture.
    const QDateTime written = writtenOf(a);
    // Every pixel word, little-endian.
    const QByteArray from = QByteArray("\x64\x00", 2).repeated(128), to = QByteArray("\xc8\x00", 2).repeated(128);
    rewrite(a, from, to, written);
    EXPECT_EQ(valueOf(cache.load(a)), 100);
    // A new time: read again, in place of the old.
    rewrite(a, to, to, written.addSecs(5));
    const auto again = cache.load(a);
    EXPECT_NE(again, first);
    EXPECT_EQ(valueOf(again), 200);
    EXPECT_EQ(cache.bytes(), 256);

    // A file that cannot be shown is told each time and never kept.
    QFile text(dir.filePath("note.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_EQ(cache.load(text.fileName())->error, DicomError::NotDicom);
    EXPECT_EQ(cache.load(dir.filePath("missing"))->error, DicomError::CannotOpen);
    EXPECT_FALSE(cache.holds(text.fileName()));
    EXPECT_EQ(cache.bytes(), 256);
}

TEST_F(DicomPictureCacheTest, StaysWithinItsLimitAndKeepsOnlyWhatItIsTold)
{
    const QString a = picture("a", 1), b = picture("b", 2), c = picture("c", 3);
    // Room for two pictures: the one shown longest ago goes first.
    DicomPictureCache cache(600);
    cache.load(a);
    cache.load(b);
    cache.load(a);
    cache.load(c);
    EXPECT_TRUE(cache.holds(a));
    EXPECT_FALSE(cache.holds(b));
    EXPECT_TRUE(cache.holds(c));
    EXPECT_EQ(cache.bytes(), 512);
    // Another stack: only its pictures stay.
    cache.keepOnly({c, b});
    EXPECT_FALSE(cache.holds(a));
    EXPECT_TRUE(cache.holds(c));
    EXPECT_EQ(cache.bytes(), 256);
    cache.keepOnly({});
    EXPECT_EQ(cache.bytes(), 0);

    // A picture larger than the limit is shown but not kept.
    DicomPictureCache small(255);
    EXPECT_EQ(valueOf(small.load(a)), 1);
    EXPECT_FALSE(small.holds(a));
    EXPECT_EQ(small.bytes(), 0);
}

}  // namespace
}  // namespace imagora

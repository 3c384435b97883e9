// DICOM files as devices and archives write them, faults included: names
// sent as UN, Japanese character sets, JPEG 2000 from OpenJPEG's encoder,
// implicit VR under an explicit syntax, JPEG labelled RGB that is YCbCr,
// data sets without the preamble; and the error a file of each kind gives.
#include "dicom/dicom_file.h"
#include "dicom/dicom_text.h"
#include "dicom/jpeg_guard.h"
#include "dicom/other_patients.h"
#include "record/data.h"
#include "record/folder_watch.h"
#include "dicom_files.h"
#include "known_pixels.h"

#include "dcmtk/dcmdata/dcpixel.h"
#include "dcmtk/dcmdata/dcpixseq.h"
#include "dcmtk/dcmdata/dcpxitem.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace imagora {
namespace {

using test::DicomContent;
using test::expectPixels;
using test::Pixel;
using test::runTool;
using test::writeDicom;

// Reads the whole file, or gives an empty array when it cannot be opened, so a missing file and an
// empty file look the same to callers.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte went out; an empty array writes an empty file and
// counts as success.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each test gets its own temporary folder; every file a case makes is named inside it through
// path(), so cases never see each other's leftovers.
class DeviceFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

    // A failed write is recorded as a test failure but the path is still returned, so the case
    // goes on and its later checks show what the file lacked.
    QString written(const QString &name, const DicomContent &s = {})
    {
        EXPECT_TRUE(writeDicom(path(name), s));
        return path(name);
    }

    // Each frame of `s` compressed by opj_compress (three resolutions, as
    // small pictures allow, and `options`) and
    // stored encapsulated, one fragment per frame, under `syntax`; each
    // codestream passed through `damage` first.
    QString jpeg2000(const QString &name, const DicomContent &s, const QStringList &options, E_TransferSyntax syntax,
                     const char *photometric, const std::function<void(QByteArray &)> &damage = {})
    {
        // One codestream per frame, kept until all frames are encoded, because the pixel sequence
        // is built only after the plain file exists.
        std::vector<QByteArray> streams;
        // Bytes per stored sample: 2 for 16-bit content, 1 for 8-bit; the little-endian high byte
        // is appended only in the first case.
        const int bytes = s.bits / 8;
        for (int f = 0; f < s.frames; ++f) {
            QByteArray raw;
            // Loop order is sample, then row, then column, so each colour plane is written whole
            // before the next, as the planar raw input requires.
            for (int c = 0; c < s.samples; ++c)  // the raw input is planar, little endian
                for (int y = 0; y < s.height; ++y)
                    for (int x = 0; x < s.width; ++x) {
                        const int v = s.sample(f, x, y, c);
                        raw += char(v & 0xFF);
                        if (bytes == 2)
                            raw += char((v >> 8) & 0xFF);
                    }
            // The same .rawl and .j2k names are reused for every frame; each pass overwrites the
            // previous frame's files after its stream has been read.
            const QString in = path(name + ".rawl"), out = path(name + ".j2k");
            EXPECT_TRUE(writeBytes(in, raw));
            // The raw format is width, height, samples, precision and sign; precision is the
            // stored bit count when set, so the 12-bit content gives "16,8,1,12,u" rather than 16.
            const QString format = QString("%1,%2,%3,%4,%5")
                                       .arg(s.width)
                                       .arg(s.height)
                                       .arg(s.samples)
                                       .arg(s.stored ? s.stored : s.bits)
                                       .arg(s.isSigned ? "s" : "u");
            // Three resolution levels are always asked for; the caller's options (e.g. "-I -r 4"
            // for the lossy 8-bit case) are appended after them.
            EXPECT_EQ(runTool("opj_compress", QStringList{"-i", in, "-o", out, "-F", format, "-n", "3"} + options), 0);
            QByteArray stream = contentOf(out);
            // Damage is applied to the bare codestream before padding, so a cut keeps its exact
            // length until the even-length rule below.
            if (damage)
                damage(stream);
            // A 501-byte stream gets one zero byte to become 502.
            if (stream.size() & 1)  // fragments are of even length
                stream += '\0';
            streams.push_back(stream);
        }
        // The plain file is written first so its header (patient, sizes, rescale) can be reloaded
        // and only the pixel data swapped.
        EXPECT_TRUE(writeDicom(path(name), s));
        DcmFileFormat file;
        EXPECT_TRUE(file.loadFile(path(name).toLocal8Bit().constData()).good());
        DcmDataset &data = *file.getDataset();
        // The first item is left empty and each frame's stream follows as its own item, one
        // fragment per frame.
        auto *sequence = new DcmPixelSequence(DcmTag(DCM_PixelSequenceTag));
        sequence->insert(new DcmPixelItem(DcmTag(DCM_PixelItemTag)));
        for (const QByteArray &stream : streams) {
            auto *item = new DcmPixelItem(DcmTag(DCM_PixelItemTag));
            item->putUint8Array(reinterpret_cast<const Uint8 *>(stream.constData()), Uint32(stream.size()));
            sequence->insert(item);
        }
        auto *pixels = new DcmPixelData(DCM_PixelData);
        pixels->putOriginalRepresentation(syntax, nullptr, sequence);
        // The true flag replaces the native pixel data writeDicom stored with the encapsulated
        // sequence.
        data.insert(pixels, true);
        // The photometric value is set by the caller because the encoder may store colour as
        // YBR_RCT or YBR_ICT rather than the RGB the content declared.
        data.putAndInsertString(DCM_PhotometricInterpretation, photometric);
        // Saving under the encapsulated syntax also puts that syntax's UID into the meta
        // information.
        EXPECT_TRUE(file.saveFile(path(name).toLocal8Bit().constData(), syntax).good());
        return path(name);
    }
};

// The meta information's transfer syntax replaced (the group length kept right).
QByteArray relabelled(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    // Only the first occurrence is changed; callers pass UIDs with their trailing zero byte, when
    // they have one, so a longer UID that begins the same is not matched.
    const qsizetype at = bytes.indexOf(from);
    // Not found (-1) or too close to the start to have a length before it: the empty result makes
    // callers' later checks fail.
    if (at < 8)
        return {};
    // Changing implicit to explicit (18 to 20 bytes) gives +2; the reverse gives -2.
    const int grown = int(to.size() - from.size());
    bytes.replace(at, from.size(), to);
    // Reads a little-endian number of `size` bytes, adds `by` and writes it back; a negative `by`
    // wraps in unsigned arithmetic, so a 16-bit length of 20 plus uint32(-2) still ends as 18 in
    // its two low bytes.
    const auto add = [&](qsizetype where, int size, int by) {
        uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= uint32_t(uint8_t(bytes[where + i])) << (8 * i);
        value += uint32_t(by);
        for (int i = 0; i < size; ++i)
            bytes[where + i] = char((value >> (8 * i)) & 0xFF);
    };
    // The meta information is explicit VR little endian, so the two bytes before the value are its
    // length.
    add(at - 2, 2, grown);       // the UID's own 16-bit length
    // 128-byte preamble, 4 bytes "DICM", then the group length's tag, "UL" and 16-bit length (8
    // bytes), putting its 32-bit value at byte 140.
    add(128 + 4 + 8, 4, grown);  // (0002,0000) UL, the first element after "DICM"
    return bytes;
}

TEST_F(DeviceFiles, PicturesAsDevicesWriteThem)
{
    // Expected modality values are stored value times slope 2 plus -1024; at x 3, y 2 the stored
    // 35 gives 35*2-1024 = -954.
    const std::vector<Pixel> ct = {{0, 3, 2, (2 * 16 + 3) * 2 - 1024}, {0, 15, 7, 127 * 2 - 1024}, {0, 0, 0, -1024}};
    DicomContent ctContent;
    ctContent.slope = 2;
    ctContent.intercept = -1024;
    const auto ctFile = [&](const QString &name) { return written(name, ctContent); };
    DicomContent twelve;
    twelve.stored = 12;
    // Every value stays below 4096, so 12 stored bits hold it: at (15,7) it is 3750+77 = 3827.
    twelve.sample = [](int, int x, int y, int) { return x * 250 + y * 11; };
    DicomContent signedContent;
    signedContent.isSigned = true;
    // Negative values test the sign path: (0,0) is -4000, (15,7) is 7000+105-4000 = 3105, (3,2) is
    // 2000+21-4000 = -1979.
    signedContent.sample = [](int, int x, int y, int) { return y * 1000 + x * 7 - 4000; };
    DicomContent eight;
    eight.bits = 8;
    // At (4,4) the value is 64 and at (12,6) 186; the lossy case checks these within a tolerance
    // of 6.
    eight.sample = [](int, int x, int y, int) { return x * 15 + y; };
    DicomContent colour;
    colour.bits = 8;
    colour.samples = 3;
    colour.photometric = "RGB";
    colour.width = colour.height = 32;
    // Two flat colours, one per half; the checked points at x 4 and x 28 lie well away from the
    // edge at 16, where lossy coding blurs.
    colour.sample = [](int, int x, int, int c) { return x < 16 ? (c == 0 ? 200 : c == 1 ? 40 : 40) : (c == 0 ? 30 : c == 1 ? 160 : 220); };
    DicomContent clip;
    clip.frames = 3;
    // Frame number adds 1000 so frames cannot be confused: frame 1 at (2,3) is 1000+48+2 = 1050,
    // frame 2 at (15,7) is 2000+112+15 = 2127.
    clip.sample = [](int f, int x, int y, int) { return f * 1000 + y * 16 + x; };
    // A 64 x 64 JPEG of the same two halves at quality 95; the case checks (8,8) and (50,50)
    // within 8 for JPEG loss.
    const auto jpegSource = [this] {
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        for (int y = 0; y < 64; ++y)
            for (int x = 32; x < 64; ++x)
                picture.setPixel(x, y, qRgb(30, 160, 220));
        EXPECT_TRUE(picture.save(path("source.jpg"), "JPEG", 95));
        return path("source.jpg");
    };
    // Both UIDs carry their zero pad byte, so their lengths (20 and 18) are even as stored in the
    // file.
    const QByteArray explicitUid("1.2.840.10008.1.2.1\0", 20), implicitUid("1.2.840.10008.1.2\0", 18);

    struct Case {
        const char *name;
        std::function<QString()> make;
        int frames;
        int tolerance;
        std::vector<Pixel> pixels;
    };
    // Each case gives a factory for its file, the expected frame count, the allowed difference per
    // value and the points to check.
    const std::vector<Case> cases = {
        {"JPEG 2000 lossless 16-bit with rescale",
         [&] { return jpeg2000("j2k16", ctContent, {}, EXS_JPEG2000LosslessOnly, "MONOCHROME2"); }, 1, 0, ct},
        {"JPEG 2000 lossless 12-bit",
         [&] { return jpeg2000("j2k12", twelve, {}, EXS_JPEG2000LosslessOnly, "MONOCHROME2"); }, 1, 0,
         {{0, 15, 7, 15 * 250 + 77}, {0, 2, 3, 533}}},
        {"JPEG 2000 lossless signed",
         [&] { return jpeg2000("j2ks", signedContent, {}, EXS_JPEG2000LosslessOnly, "MONOCHROME2"); }, 1, 0,
         {{0, 0, 0, -4000}, {0, 15, 7, 3105}, {0, 3, 2, -1979}}},
        {"JPEG 2000 lossy 8-bit",
         [&] { return jpeg2000("j2k8", eight, {"-I", "-r", "4"}, EXS_JPEG2000, "MONOCHROME2"); }, 1, 6,
         {{0, 4, 4, 64}, {0, 12, 6, 186}}},
        {"JPEG 2000 colour, reversible transform",
         [&] { return jpeg2000("j2krct", colour, {}, EXS_JPEG2000LosslessOnly, "YBR_RCT"); }, 1, 0,
         {{0, 4, 4, 0, qRgb(200, 40, 40)}, {0, 28, 20, 0, qRgb(30, 160, 220)}}},
        {"JPEG 2000 colour, irreversible transform",
         [&] { return jpeg2000("j2kict", colour, {"-I", "-r", "2"}, EXS_JPEG2000, "YBR_ICT"); }, 1, 8,
         {{0, 4, 4, 0, qRgb(200, 40, 40)}, {0, 28, 20, 0, qRgb(30, 160, 220)}}},
        {"JPEG 2000 three frames",
         [&] { return jpeg2000("j2kclip", clip, {}, EXS_JPEG2000LosslessOnly, "MONOCHROME2"); }, 3, 0,
         {{0, 1, 1, 17}, {1, 2, 3, 1050}, {2, 15, 7, 2127}}},
        {"implicit VR under an explicit syntax",
         [&] {
             // The slice is saved truly implicit, then only the meta information's label is
             // changed to explicit, leaving an implicit body under an explicit syntax.
             const QString implicitFile = path("implicit");
             DcmFileFormat file;
             EXPECT_TRUE(file.loadFile(ctFile("ct-i").toLocal8Bit().constData()).good());
             EXPECT_TRUE(file.saveFile(implicitFile.toLocal8Bit().constData(), EXS_LittleEndianImplicit).good());
             const QByteArray bytes = relabelled(contentOf(implicitFile), implicitUid, explicitUid);
             // An empty result means the implicit UID was not found and the file would be left
             // unchanged.
             EXPECT_FALSE(bytes.isEmpty());
             EXPECT_TRUE(writeBytes(implicitFile, bytes));
             return implicitFile;
         },
         1, 0, ct},
        {"no preamble, explicit little endian",
         [&] { return QString(runTool("dcmconv", {"-F", "+te", ctFile("ct-a"), path("raw-ex")}) == 0 ? path("raw-ex") : ""); },
         1, 0, ct},
        {"no preamble, implicit little endian",
         [&] { return QString(runTool("dcmconv", {"-F", "+ti", ctFile("ct-b"), path("raw-im")}) == 0 ? path("raw-im") : ""); },
         1, 0, ct},
        {"no preamble, explicit big endian",
         [&] { return QString(runTool("dcmconv", {"-F", "+tb", ctFile("ct-c"), path("raw-be")}) == 0 ? path("raw-be") : ""); },
         1, 0, ct},
        {"JPEG labelled RGB that is YCbCr",
         [&] {
             // The patient name is set here too because every case below expects "Novak^Jan".
             EXPECT_EQ(runTool("img2dcm", {"-i", "JPEG", jpegSource(), path("rgb-jpeg")}), 0);
             EXPECT_EQ(runTool("dcmodify", {"-nb", "-m", "(0028,0004)=RGB", "-i", "(0010,0010)=Novak^Jan",
                                            path("rgb-jpeg")}),
                       0);
             return path("rgb-jpeg");
         },
         1, 8, {{0, 8, 8, 0, qRgb(200, 40, 40)}, {0, 50, 50, 0, qRgb(30, 160, 220)}}},
    };
    // Each file is checked twice, from its path and from its bytes in memory, with the same frames
    // and pixels.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.make();
        ASSERT_TRUE(isDicomFile(file));
        const DicomPicture picture = loadDicom(file);
        // On failure the message gives the loader's detail and the numeric error.
        ASSERT_TRUE(picture.ok()) << picture.detail.toStdString() << " error " << int(picture.error);
        EXPECT_EQ(picture.frames, c.frames);
        EXPECT_EQ(picture.patientName, "Novak^Jan");
        expectPixels(picture, c.pixels, c.tolerance);
        // From memory, as a record's item.
        const QByteArray bytes = contentOf(file);
        const DicomPicture fromMemory =
            loadDicom(std::span(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())));
        ASSERT_TRUE(fromMemory.ok()) << fromMemory.detail.toStdString();
        expectPixels(fromMemory, c.pixels, c.tolerance);
    }
}

// The file is edited byte by byte: DCMTK would write the name with its proper VR.
TEST_F(DeviceFiles, APatientNameSentAsUnknownIsReadAsAName)
{
    QByteArray bytes = contentOf(written("un"));
    // (0010,0010) PN with its 16-bit length becomes UN, two reserved bytes and a 32-bit length.
    const QByteArray pn("\x10\x00\x10\x00PN", 6);
    // The tag, group and element 0010 each as little-endian 16-bit, followed by "PN".
    const qsizetype at = bytes.indexOf(pn);
    // A match must lie past the 128-byte preamble and "DICM".
    ASSERT_GT(at, 132);
    // Explicit VR PN has a 16-bit little-endian length after its VR.
    const uint16_t length = uint16_t(uint8_t(bytes[at + 6]) | uint8_t(bytes[at + 7]) << 8);
    // Eight bytes become twelve: the tag, "UN", two zero bytes, then the length's low byte and
    // three zeros as a 32-bit length, e.g. 10 becomes 0A 00 00 00; the value bytes are untouched.
    bytes.replace(at, 8, QByteArray("\x10\x00\x10\x00UN\0\0", 8) + QByteArray(1, char(length)) + QByteArray(3, '\0'));
    ASSERT_TRUE(writeBytes(path("un"), bytes));

    const DicomPicture picture = loadDicom(path("un"));
    ASSERT_TRUE(picture.ok()) << picture.detail.toStdString();
    EXPECT_EQ(picture.patientName, "Novak^Jan");
    const DicomPatient patient = readDicomPatient(path("un"));
    EXPECT_EQ(patient.name, "Novak^Jan");
    // The guard compares the name, not its bytes as hex.
    DicomHeaderCache headers;
    // The lambda returns its text unchanged, so warnings read as plain text in these checks.
    OtherPatients guard([](int, const char *text) { return QString(text); }, headers);
    // An empty result means no other patient: the record's "Novák" is matched to the file's
    // "Novak"; Svoboda is reported.
    EXPECT_FALSE(guard.of(path("un"), {"Novák", "Jan", "750101/1234"}));
    EXPECT_TRUE(guard.of(path("un"), {"Svoboda", "Petr", ""}));
}

TEST_F(DeviceFiles, JapaneseNamesAreDecodedAndUnreadableOnesSaidSo)
{
    struct Case {
        const char *name;
        const char *charset;
        std::string stored;
        const char *expected;     // UTF-8; empty: the name stays unreadable
    };
    const Case cases[] = {
        {"ISO 2022 IR 87, three component groups", "\\ISO 2022 IR 87",
         "Yamada^Tarou=\x1b$B;3ED\x1b(B^\x1b$BB@O:\x1b(B=\x1b$B$d$^$@\x1b(B^\x1b$B$?$m$&\x1b(B",
         "Yamada^Tarou=山田^太郎=やまだ^たろう"},
        {"ISO 2022 IR 13 half-width katakana, then IR 87", "ISO 2022 IR 13\\ISO 2022 IR 87",
         "\xd4\xcf\xc0\xde^\xc0\xdb\xb3=\x1b$B;3ED\x1b(J^\x1b$BB@O:\x1b(J", "ﾔﾏﾀﾞ^ﾀﾛｳ=山田^太郎"},
        {"ISO_IR 13 alone", "ISO_IR 13", "\xd4\xcf\xc0\xde^\xc0\xdb\xb3", "ﾔﾏﾀﾞ^ﾀﾛｳ"},
        {"ISO 2022 IR 159 (JIS X 0212)", "\\ISO 2022 IR 87\\ISO 2022 IR 159", "\x1b$(D0!\x1b(B^\x1b$B;3\x1b(B", "丂^山"},
        {"an escape of another set", "\\ISO 2022 IR 87", "Kim=\x1b$)C\xb1\xe8", ""},
        {"a character set no one knows", "ISO_IR 999", "Nov\xe1k^Jan", ""},
    };
    // A new file name per case, so a failed case leaves nothing for the next.
    int serial = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DicomContent s;
        s.patientName = c.stored;
        const QString file = path("jp" + QString::number(++serial));
        ASSERT_TRUE(writeDicom(file, s));
        // The character set is set after writing, so the stored name bytes are kept exactly as
        // given.
        ASSERT_EQ(runTool("dcmodify", {"-nb", "-i", QString("(0008,0005)=") + c.charset, file}), 0);
        const DicomPicture picture = loadDicom(file);
        ASSERT_TRUE(picture.ok());
        const DicomPatient patient = readDicomPatient(file);
        // A non-empty expectation means the name must decode; otherwise the case checks the
        // unreadable path.
        if (*c.expected) {
            EXPECT_EQ(picture.patientName, QString::fromUtf8(c.expected));
            EXPECT_EQ(patient.name, QString::fromUtf8(c.expected));
            EXPECT_FALSE(picture.nameUnreadable);
            EXPECT_TRUE(picture.unreadableCharset.isEmpty());
            continue;
        }
        // The unreadable set is reported exactly as written in the file, backslashes included.
        EXPECT_TRUE(picture.nameUnreadable);
        EXPECT_EQ(picture.unreadableCharset, c.charset);
        EXPECT_TRUE(patient.nameUnreadable);
        // The guard does not compare the bytes: it asks, naming the set.
        DicomHeaderCache headers;
        OtherPatients guard([](int, const char *text) { return QString(text); }, headers);
        const RecordPatient record{"Novák", "Jan", "750101/1234"};
        // The guard still returns a result for an unreadable name, so the user is asked rather
        // than told it is another patient.
        const auto asked = guard.of(file, record);
        ASSERT_TRUE(asked);
        const QString warning = guard.warning("IM0001", *asked, record);
        EXPECT_TRUE(warning.contains("cannot be read")) << warning.toStdString();
        EXPECT_TRUE(warning.contains(c.charset)) << warning.toStdString();
        EXPECT_FALSE(warning.contains("another patient")) << warning.toStdString();
        // Without a record patient there is nothing to ask.
        EXPECT_FALSE(guard.of(file, RecordPatient{}));
    }
    // Bytes that are no character of the sets.
    EXPECT_FALSE(japaneseToUtf8("\x1b$B\x7f\x21", false));
    EXPECT_FALSE(japaneseToUtf8("\x1b$B;", false));
    EXPECT_FALSE(japaneseToUtf8("\xd4", false));
    // With true the backslash-separated value converts, and the backslash is kept in the output.
    EXPECT_EQ(japaneseToUtf8("A\\\xd4", true).value_or("?"), QByteArray("A\\ﾔ"));
}

TEST_F(DeviceFiles, EachBadFileGetsItsOwnError)
{
    // A default picture as lossless JPEG 2000, its codestream passed through `damage` before
    // storing.
    const auto variant = [&](const QString &name, const std::function<void(QByteArray &)> &damage) {
        return jpeg2000(name, DicomContent{}, {}, EXS_JPEG2000LosslessOnly, "MONOCHROME2", damage);
    };
    // An 8 x 8 picture saved in `format` under a name that hides its kind.
    const auto image = [&](const QString &name, const char *format) {
        QImage(8, 8, QImage::Format_RGB32).save(path(name), format);
        return path(name);
    };
    // An 8-bit file compressed by dcmcjpeg, then one byte of its JPEG stream changed.
    const auto temMarker = [&] {
        DicomContent s;
        s.bits = 8;
        const QString plain = written("tem-source", s);
        EXPECT_EQ(runTool("dcmcjpeg", {"+eb", plain, path("tem")}), 0);
        QByteArray bytes = contentOf(path("tem"));
        // The first SOI that is followed by another marker; the byte at soi+3 is the second byte
        // of that marker.
        const qsizetype soi = bytes.indexOf(QByteArray("\xff\xd8\xff", 3));
        EXPECT_GT(soi, 0);
        bytes[soi + 3] = '\x01';  // the first segment's marker becomes TEM
        writeBytes(path("tem"), bytes);
        return path("tem");
    };
    struct Case {
        const char *name;
        QString file;
        DicomError error;
        // An empty prefix skips the detail check.
        const char *detail = "";  // how the log's detail begins
    };
    const Case cases[] = {
        {"text", [&] { writeBytes(path("notes.dcm"), QByteArray(400, 'x')); return path("notes.dcm"); }(),
         DicomError::NotDicom},
        {"a PNG named .dcm", image("picture.dcm", "PNG"), DicomError::NotDicom},
        {"a JPEG without extension", image("IM0002", "JPEG"), DicomError::NotDicom},
        {"empty", [&] { writeBytes(path("empty"), {}); return path("empty"); }(), DicomError::NotDicom},
        {"JPEG 2000 codestream cut in the middle",
         variant("j2k-half", [](QByteArray &b) { b.truncate(b.size() / 2 & ~1); }), DicomError::Damaged, "JPEG 2000: "},
        {"JPEG with a TEM marker where a segment starts", temMarker(), DicomError::Damaged, "JPEG: "},
        {"JPEG 2000 codestream cut short",
         variant("j2k-cut", [](QByteArray &b) { b.truncate(60); }), DicomError::Damaged, "JPEG 2000: "},
        {"JPEG 2000 garbage instead of the codestream",
         variant("j2k-garbage", [](QByteArray &b) { b.replace(0, 4, "abcd"); }), DicomError::Damaged, "JPEG 2000: "},
        {"a syntax without a decoder (MPEG-2)",
         [&] {
             const QString f = written("mpeg-source");
             EXPECT_EQ(runTool("dcmcjpls", {f, path("jls")}), 0);
             writeBytes(path("mpeg"), relabelled(contentOf(path("jls")), "1.2.840.10008.1.2.4.80",
                                                 QByteArray("1.2.840.10008.1.2.4.100\0", 24)));
             return path("mpeg");
         }(),
         DicomError::Unsupported},
        {"JPEG 2000 codestream of another size",
         [&] {
             const QString f = variant("j2k-size", [](QByteArray &) {});
             EXPECT_EQ(runTool("dcmodify", {"-nb", "-m", "(0028,0010)=4", f}), 0);
             return f;
         }(),
         DicomError::Damaged, "JPEG 2000: "},
    };
    // Each bad file must give its error from a path and from memory alike, and keep no pixels of
    // either kind.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DicomPicture picture = loadDicom(c.file);
        EXPECT_EQ(picture.error, c.error) << picture.detail.toStdString();
        EXPECT_TRUE(picture.words.empty() && picture.colour.empty());
        const QByteArray bytes = contentOf(c.file);
        EXPECT_EQ(loadDicom(std::span(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()))).error,
                  c.error);
        EXPECT_TRUE(!*c.detail || picture.detail.startsWith(QLatin1String(c.detail))) << picture.detail.toStdString();
    }
    // Every error has a text of its own.
    std::vector<int> texts;
    // Sorting puts equal texts side by side, so no adjacent pair means every error has a different
    // text; the smallest above zero means each has one.
    for (DicomError error : {DicomError::CannotOpen, DicomError::NotDicom, DicomError::Damaged, DicomError::NoPicture,
                             DicomError::TooLarge, DicomError::Unsupported})
        texts.push_back(dicomErrorText(error));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end());
    EXPECT_EQ(texts.front() > 0, true);
}

// Each case is a hand-made JPEG stream; the walk starts from SOI and is expected to stall only
// when it reaches a TEM marker, not when FF01 lies inside a segment's length.
TEST(JpegGuard, TheMarkerWalkStallsOnlyAtTem)
{
    const struct {
        const char *name;
        QByteArray bytes;
        bool stalls;
    } cases[] = {
        {"TEM after SOI", QByteArray("\xff\xd8\xff\x01\x00\x00\x00\x00", 8), true},
        {"TEM after a restart marker", QByteArray("\xff\xd8\xff\xd0\xff\x01\x00\x00\x00", 9), true},
        {"TEM after a segment", QByteArray("\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\x01\x00\x00\x00", 13), true},
        {"start of frame first", QByteArray("\xff\xd8\xff\xc0\x00\x0b\x08\xff\x01\x00\x00", 11), false},
        {"a segment jumps over FF01", QByteArray("\xff\xd8\xff\xe0\x00\x06\xff\x01\x00\x00\xff\xc3\x00\x00", 14), false},
        {"no marker", QByteArray("\x00\xd8\xff\x01\x00\x00\x00\x00", 8), false},
        {"too short to walk", QByteArray("\xff\xd8\xff\x01", 4), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(jpegWalkStalls(reinterpret_cast<const uint8_t *>(c.bytes.constData()), size_t(c.bytes.size())), c.stalls)
            << c.name;
}

TEST_F(DeviceFiles, DataSetsWithoutPreambleAreItemsInFoldersAndRecords)
{
    // Two data sets without preamble, a PNG and a text file: scanning must list only the two DICOM
    // files, in name order.
    const QString folder = path("acquired");
    QDir().mkpath(folder);
    const QString source = written("source");
    ASSERT_EQ(runTool("dcmconv", {"-F", "+ti", source, folder + "/IM0001"}), 0);
    ASSERT_EQ(runTool("dcmconv", {"-F", "+te", source, folder + "/IM0002"}), 0);
    QImage(4, 4, QImage::Format_RGB32).save(folder + "/photo", "PNG");
    writeBytes(folder + "/notes", "Patient: Novak Jan\r\nno picture\r\n");
    EXPECT_EQ(scanFolder(folder), (QStringList{"IM0001", "IM0002"}));

    // One DICOM item and one PNG stored as a record's items and written in database form.
    StoredRecord record;
    for (const char *name : {"IM0001", "photo"}) {
        StoredItem item;
        item.name = name;
        const QByteArray bytes = contentOf(folder + "/" + name);
        item.data.assign(bytes.begin(), bytes.end());
        record.items.push_back(item);
    }
    // On reading back, the DICOM data set is recognised as a DICOM item and the PNG is the one
    // item skipped.
    const ReadResult read = readRecordData(writeRecordData(record, BlockForm::Database).value(), BlockForm::Database);
    ASSERT_EQ(read.status, ReadResult::Ok);
    ASSERT_EQ(read.record.items.size(), 1u);
    EXPECT_EQ(read.record.items[0].kind, ItemKind::Dicom);
    EXPECT_EQ(read.skipped.size(), 1u);
}

}  // namespace
}  // namespace imagora

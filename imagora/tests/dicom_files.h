// DICOM files for the tests, written through DCMTK's data API or made by
// its command-line tools (img2dcm, dcmcjpeg, dcmcjpls, dcmcrle, dcmodify).
#pragma once

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcfilefo.h"
#include "dcmtk/dcmdata/dcuid.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace imagora::test {

// One test file's content; the defaults make a 16 x 8, one-frame, 16-bit MONOCHROME2 picture whose
// sample is frame * 100 + y * 16 + x, so frame 1 at x 3, y 2 stores 135.
struct DicomContent {
    int width = 16;
    int height = 8;
    int frames = 1;
    int bits = 16;                        // allocated
    int stored = 0;                       // stored; 0: as allocated
    bool isSigned = false;
    int samples = 1;
    std::string photometric = "MONOCHROME2";
    double slope = 1;
    double intercept = 0;
    std::string window;                   // "centre\\width" pairs or empty
    std::string patientName = "Novak^Jan";
    std::string patientId = "7501011234";
    std::string modality = "CT";
    double frameTime = 0;                 // ms; 0: not written
    std::string series;                   // Series Instance UID; empty: a new one
    int instance = 0;                     // Instance Number; 0: not written
    // The raw stored sample of (frame, x, y, sample).
    std::function<int(int, int, int, int)> sample = [](int f, int x, int y, int) { return f * 100 + y * 16 + x; };
    // Palette colour: the three 8-bit tables written as 16-bit entries.
    std::vector<uint16_t> red, green, blue;
};

// Writes an uncompressed little-endian explicit file; false on failure.
inline bool writeDicom(const QString &path, const DicomContent &s)
{
    DcmFileFormat file;
    DcmDataset &d = *file.getDataset();
    // One buffer serves every generated UID; each UID is inserted before the next one is generated
    // into the buffer.
    char uid[100];
    // Files with more than one frame get the ultrasound multi-frame class, and all others get
    // secondary capture.
    d.putAndInsertString(DCM_SOPClassUID, s.frames > 1 ? UID_UltrasoundMultiframeImageStorage : UID_SecondaryCaptureImageStorage);
    d.putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
    d.putAndInsertString(DCM_StudyInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_STUDY_UID_ROOT));
    // With an empty series each file gets a freshly generated UID, so two such files never fall
    // into one series.
    d.putAndInsertString(DCM_SeriesInstanceUID,
                         s.series.empty() ? dcmGenerateUniqueIdentifier(uid, SITE_SERIES_UID_ROOT) : s.series.c_str());
    // Instance 0 writes no Instance Number at all, and readers see the file as unnumbered.
    if (s.instance != 0)
        d.putAndInsertString(DCM_InstanceNumber, std::to_string(s.instance).c_str());
    d.putAndInsertString(DCM_PatientName, s.patientName.c_str());
    d.putAndInsertString(DCM_PatientID, s.patientId.c_str());
    d.putAndInsertString(DCM_PatientBirthDate, "19750101");
    d.putAndInsertString(DCM_PatientSex, "M");
    d.putAndInsertString(DCM_StudyDate, "20261214");
    d.putAndInsertString(DCM_StudyDescription, "Test study");
    d.putAndInsertString(DCM_Modality, s.modality.c_str());
    d.putAndInsertString(DCM_InstitutionName, "Test practice");
    d.putAndInsertUint16(DCM_Rows, Uint16(s.height));
    d.putAndInsertUint16(DCM_Columns, Uint16(s.width));
    d.putAndInsertUint16(DCM_SamplesPerPixel, Uint16(s.samples));
    d.putAndInsertString(DCM_PhotometricInterpretation, s.photometric.c_str());
    d.putAndInsertUint16(DCM_BitsAllocated, Uint16(s.bits));
    // A stored depth of 0 means as allocated, and the high bit is always one below it: 16
    // allocated with 12 stored gives high bit 11.
    const int stored = s.stored ? s.stored : s.bits;
    d.putAndInsertUint16(DCM_BitsStored, Uint16(stored));
    d.putAndInsertUint16(DCM_HighBit, Uint16(stored - 1));
    d.putAndInsertUint16(DCM_PixelRepresentation, s.isSigned ? 1 : 0);
    // Planar configuration 0 keeps the samples of a pixel together, which matches the loops below,
    // where the sample index is the innermost one.
    if (s.samples > 1)
        d.putAndInsertUint16(DCM_PlanarConfiguration, 0);
    // Number of Frames is written only for multi-frame content, so a single frame carries none.
    if (s.frames > 1)
        d.putAndInsertString(DCM_NumberOfFrames, std::to_string(s.frames).c_str());
    if (s.frameTime > 0)
        d.putAndInsertString(DCM_FrameTime, std::to_string(s.frameTime).c_str());
    // Slope and intercept are written together, and only when they differ from the identity of 1
    // and 0.
    if (s.slope != 1 || s.intercept != 0) {
        d.putAndInsertString(DCM_RescaleSlope, std::to_string(s.slope).c_str());
        d.putAndInsertString(DCM_RescaleIntercept, std::to_string(s.intercept).c_str());
    }
    if (!s.window.empty()) {
        // The text before the first '/' is the centre and the rest is the width; with no '/', find
        // gives npos, the whole text becomes the centre, and npos + 1 wraps to 0 so the width is
        // the whole text too.
        const std::string centre = s.window.substr(0, s.window.find('/'));
        const std::string width = s.window.substr(s.window.find('/') + 1);
        d.putAndInsertString(DCM_WindowCenter, centre.c_str());
        d.putAndInsertString(DCM_WindowWidth, width.c_str());
    }
    if (!s.red.empty()) {
        // All three tables share red's descriptor: its entry count, first mapped value 0 and 16
        // bits per entry, so green and blue are expected to be as long as red.
        const Uint16 descriptor[3] = {Uint16(s.red.size()), 0, 16};
        d.putAndInsertUint16Array(DCM_RedPaletteColorLookupTableDescriptor, descriptor, 3);
        d.putAndInsertUint16Array(DCM_GreenPaletteColorLookupTableDescriptor, descriptor, 3);
        d.putAndInsertUint16Array(DCM_BluePaletteColorLookupTableDescriptor, descriptor, 3);
        d.putAndInsertUint16Array(DCM_RedPaletteColorLookupTableData, s.red.data(), unsigned(s.red.size()));
        d.putAndInsertUint16Array(DCM_GreenPaletteColorLookupTableData, s.green.data(), unsigned(s.green.size()));
        d.putAndInsertUint16Array(DCM_BluePaletteColorLookupTableData, s.blue.data(), unsigned(s.blue.size()));
    }
    // The total number of samples: the default 16 * 8 * 1 * 1 gives 128.
    const size_t count = size_t(s.width) * s.height * s.frames * s.samples;
    if (s.bits == 8) {
        // DICOM pixel data must have an even length, so an odd count of 8-bit samples gets one
        // zero byte more: 3 x 3 x 1 x 1 gives 10 bytes.
        std::vector<Uint8> px(count + (count & 1));
        size_t at = 0;
        for (int f = 0; f < s.frames; ++f)
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x)
                    for (int c = 0; c < s.samples; ++c)
                        px[at++] = Uint8(s.sample(f, x, y, c));
        d.putAndInsertUint8Array(DCM_PixelData, px.data(), unsigned(px.size()));
    } else {
        std::vector<Uint16> px(count);
        size_t at = 0;
        for (int f = 0; f < s.frames; ++f)
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x)
                    for (int c = 0; c < s.samples; ++c)
                        px[at++] = Uint16(int16_t(s.sample(f, x, y, c)));
        d.putAndInsertUint16Array(DCM_PixelData, px.data(), unsigned(px.size()));
    }
    // The file is saved with little-endian explicit transfer syntax and the result reports only
    // whether the save succeeded.
    return file.saveFile(path.toLocal8Bit().constData(), EXS_LittleEndianExplicit).good();
}

// Replaces the last `from` in the file by `to` (as long) and gives the file
// the time of last change `written`: a file changed in place, at the same
// size, that looks the same version as before or not. False on failure.
inline bool rewriteInPlace(const QString &path, const QByteArray &from, const QByteArray &to, const QDateTime &written)
{
    QFile file(path);
    // Equal lengths keep the file's size the same, so the rewrite never has to truncate it.
    if (from.size() != to.size() || !file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // The last match is the one that gets replaced, so bytes that also occur earlier in the file
    // stay as they were.
    const qsizetype at = bytes.lastIndexOf(from);
    if (at < 0)
        return false;
    bytes.replace(at, from.size(), to);
    // The whole buffer goes back over the old bytes, and the time is set only after the flush;
    // passing the old time from writtenOf makes a changed file look unchanged.
    return file.seek(0) && file.write(bytes) == bytes.size() && file.flush() &&
           file.setFileTime(written, QFileDevice::FileModificationTime);
}

inline QDateTime writtenOf(const QString &path)
{
    return QFile(path).fileTime(QFileDevice::FileModificationTime);
}

// Runs one of the DCMTK tools; its exit code (-1 when it did not run).
inline int runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    // Merged channels keep the tool's error output from filling a separate pipe that nobody reads.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    // A tool that is still running after 120 seconds counts as not run.
    if (!tool.waitForFinished(120000))
        return -1;
    // A crashed tool also gives -1, so a crash can never pass as an exit code of 0.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

}  // namespace imagora::test

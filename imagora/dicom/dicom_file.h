// DICOM items: a file with "DICM" at byte 128, or a data set without the
// preamble that reads as DICOM, decoded with DCMTK (compressed transfer
// syntaxes through its JPEG, JPEG-LS and RLE decoders; JPEG 2000 through
// OpenJPEG, jpeg2000.h). Known tags sent as UN are read with their own VR;
// texts are made UTF-8 (dicom_text.h), and a character set that cannot be
// converted is named in the result, not passed over.
//
// Monochrome pictures keep a 16-bit key per pixel into the range from the
// smallest to the largest value after the modality transformation (rescale
// slope and intercept), so that a window and level is one table lookup per
// pixel. A plain 16-bit grey picture keeps its words as the file stores
// them, without a copy; other pictures get keys made from the decoder's
// values. MONOCHROME1 is shown inverted, as the standard says. Colour
// pictures (RGB, YBR, palette colour) become 24-bit frames at once.
//
// Every size the file claims is checked against the picture allocation
// limit (all frames together, at 4 bytes per pixel) before pixel memory is
// taken. The decoder's own working copies come on top of what is kept, so
// a picture at the limit takes a few times the limit while it is read.
#pragma once

#include "record/item_files.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class DcmFileFormat;

namespace imagora {

// Why a DICOM item could not be shown; each maps to a message of the viewer.
enum class DicomError {
    None,
    CannotOpen,     // no such file, or no permission
    NotDicom,       // the bytes are no DICOM at all (another kind of file)
    Damaged,        // DICOM, but not readable: truncated, lengths past the end
    NoPicture,      // no pixel data, or its attributes are missing or invalid
    TooLarge,       // all frames together pass the picture limit
    Unsupported,    // a transfer syntax or pixel form the decoders cannot take
};

// The language text of an error (601 .., 638): what is wrong and what the
// user can do; 0 for `None`.
int dicomErrorText(DicomError error);

// A line of the tag list: "(0010,0010)", VR, name, value; nested items
// indented by their depth.
struct DicomTag {
    QString tag;
    QString vr;
    QString name;
    QString value;
    int64_t bytes = -1;             // binary and long values: their size instead of the value
    int depth = 0;
};

// A window and level on the modality values.
struct DicomWindow {
    double centre = 0;
    double width = 1;
};

// The 16-bit words of a picture's pixels, shared by every copy of the
// picture: its own, or the decoder's buffer kept alive by `owner`.
class PixelWords {
public:
    PixelWords() = default;
    PixelWords(std::shared_ptr<const void> owner, const uint16_t *data, size_t size)
        : owner_(std::move(owner)), data_(data), size_(size) {}
    const uint16_t *data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint16_t operator[](size_t at) const { return data_[at]; }

private:
    std::shared_ptr<const void> owner_;
    const uint16_t *data_ = nullptr;
    size_t size_ = 0;
};

struct DicomPicture {
    DicomError error = DicomError::None;
    QString detail;                 // the decoder's own words for an error, for the log
    int width = 0;
    int height = 0;
    int frames = 0;
    double frameTime = 0;           // milliseconds between frames; 0 when the file does not say
    bool monochrome = false;
    bool inverse = false;           // MONOCHROME1: low values bright
    QString photometric;
    int bitsStored = 0;

    // Monochrome: pixel i of frame f is the word words[f * width * height + i].
    // Its place in a window table is its key, uint16_t((word ^ flip) - base),
    // from 0 to keys - 1, and its modality value is minimum + key * step.
    // A plain 16-bit picture keeps the words as the file stores them (flip
    // makes signed words rise with their value, base is the smallest);
    // others keep keys made from the decoder's values (flip and base 0).
    PixelWords words;
    uint16_t flip = 0;
    uint16_t base = 0;
    size_t keys = 0;
    int64_t minimum = 0;
    int64_t maximum = 0;
    int64_t step = 1;
    DicomWindow fileWindow;         // the first VOI window of the file, or the full range
    bool windowInFile = false;

    // Colour: one 24-bit picture per frame.
    std::vector<QImage> colour;

    // Main tags for the tag window and the patient check.
    QString patientName;            // as stored: family^given^...
    QString patientId;
    std::vector<DicomTag> tags;
    // The Specific Character Set whose texts could not be converted (they
    // stay as bytes, read as Latin-1), and whether the name is among them.
    QString unreadableCharset;
    bool nameUnreadable = false;

    bool ok() const { return error == DicomError::None; }
    // The value of a tag of the data set itself (not inside a sequence),
    // such as "(0028,0030)", trimmed; empty where the file has none.
    QString tagValue(const char *tag) const;
    // The key and the modality value of a pixel (monochrome only).
    uint16_t key(size_t at) const { return uint16_t((words[at] ^ flip) - base); }
    int64_t value(int frame, int x, int y) const;
    // The full range window.
    DicomWindow fullWindow() const;
};

// Reads and decodes the file; `error` of the result says why not.
DicomPicture loadDicom(const QString &path);
// The same from bytes in memory (written to a temporary file first).
DicomPicture loadDicom(std::span<const uint8_t> bytes);

// The data set of a DICOM file up to its pixels, which are not read: the
// attributes of the patient, study and series come before them. Null when
// the file is no DICOM or cannot be read.
std::unique_ptr<DcmFileFormat> loadDicomHeader(const QString &path);

// Only the patient's name and ID of a DICOM file, without its pixels.
struct DicomPatient {
    bool read = false;
    QString name;
    QString id;
    bool nameUnreadable = false;    // in a character set not converted: not to be compared
    QString unreadableCharset;
};
DicomPatient readDicomPatient(const QString &path);
// The same from a header read already (`loadDicomHeader`); its texts are
// made UTF-8 in place.
DicomPatient readDicomPatient(DcmFileFormat &file);

// The shown grey value (0..255) of a modality value in a window, by the
// standard's linear function; inverted for MONOCHROME1.
int windowed(double value, const DicomWindow &window, bool inverse);

// The grey level of every index of `picture` in `window`, as 32-bit pixels.
std::vector<uint32_t> windowTable(const DicomPicture &picture, const DicomWindow &window);

// Frame `frame`: monochrome through `table` as an 8-bit grey picture,
// colour as stored (24-bit).
QImage renderFrame(const DicomPicture &picture, int frame, const std::vector<uint32_t> &table);
// The same at another `size`: the shown copy of a fitted picture, smaller
// or larger in both directions. Smooth averages the shown grey over each
// copy pixel's part of the picture, or (larger) takes it between the four
// nearest pixels, as a smooth scaling of the full frame would; otherwise
// the nearest pixel is taken, for the frames of a window drag.
QImage renderFrameScaled(const DicomPicture &picture, int frame, const std::vector<uint32_t> &table, QSize size,
                         bool smooth = true);

}  // namespace imagora

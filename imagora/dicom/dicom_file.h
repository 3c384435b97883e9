// DICOM items: a file with "DICM" at byte 128, or a data set without the
// preamble that reads as DICOM, decoded with DCMTK (compressed transfer
// syntaxes through its JPEG, JPEG-LS and RLE decoders; JPEG 2000 through
// OpenJPEG, jpeg2000.h). Known tags sent as UN are read with their own VR;
// texts are made UTF-8 (dicom_text.h), and a character set that cannot be
// converted is named in the result, not passed over.
//
// Monochrome pictures keep their values after the modality transformation
// (rescale slope and intercept), as indices into the range from the smallest
// to the largest value, so that a window and level is one table lookup per
// pixel. MONOCHROME1 is shown inverted, as the standard says. Colour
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

// Leaves new elements uninitialised: the indices are written once, right
// after they are made, so the picture's memory is not cleared first.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U> &) noexcept {}
    template <typename U>
    void construct(U *at) noexcept { ::new (static_cast<void *>(at)) U; }
    template <typename U, typename... Args>
    void construct(U *at, Args &&...args) { ::new (static_cast<void *>(at)) U(std::forward<Args>(args)...); }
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

    // Monochrome: value of pixel i of frame f = minimum + (indices[f * width * height + i] << shift).
    std::vector<uint16_t, UninitialisedAllocator<uint16_t>> indices;
    int64_t minimum = 0;
    int64_t maximum = 0;
    int shift = 0;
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
    // The modality value of a pixel (monochrome only).
    int64_t value(int frame, int x, int y) const;
    // The full range window.
    DicomWindow fullWindow() const;
};

// Reads and decodes the file; `error` of the result says why not.
DicomPicture loadDicom(const QString &path);
// The same from bytes in memory (written to a temporary file first).
DicomPicture loadDicom(std::span<const uint8_t> bytes);

// Only the patient's name and ID of a DICOM file, without its pixels.
struct DicomPatient {
    bool read = false;
    QString name;
    QString id;
    bool nameUnreadable = false;    // in a character set not converted: not to be compared
    QString unreadableCharset;
};
DicomPatient readDicomPatient(const QString &path);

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

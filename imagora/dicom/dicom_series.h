// The frames a doctor steps through as one stack: the frames of a
// multi-frame file, and the items of a record that belong to one DICOM
// series (the same Series Instance UID), in the order of their Instance
// Number, each with its frames.
//
// A stack is a list of parts, one per item; a place in it is counted from
// 0 over all frames of all parts. An item that is no DICOM file, or whose
// series cannot be read, is a stack of its own frames.
#pragma once

#include <QString>

#include <span>
#include <utility>
#include <vector>

class DcmFileFormat;

namespace imagora {

// Where a DICOM file stands in its series, read without its pixels.
struct DicomPlace {
    bool read = false;          // false: no DICOM file, or not readable
    QString series;             // Series Instance UID; empty when the file has none
    bool numbered = false;      // whether the file gives an Instance Number
    int instance = 0;
    int frames = 1;
};
// The place from a header read already (`loadDicomHeader`; by path:
// `readDicomHeader`, header_cache.h).
DicomPlace readDicomPlace(DcmFileFormat &file);

// One item of a stack and how many frames it brings.
struct StackPart {
    int item = 0;
    int frames = 1;
};

class FrameStack {
public:
    FrameStack() = default;
    explicit FrameStack(std::vector<StackPart> parts);

    // The stack of item `current` among `places` (one per item of the
    // record, in its order): the items of its series ordered by Instance
    // Number (those without one last, in the record's order), or only
    // `current` when it has no series. Empty when `current` is no item.
    static FrameStack of(std::span<const DicomPlace> places, int current);

    const std::vector<StackPart> &parts() const { return parts_; }
    // All frames of all parts.
    int length() const { return length_; }
    bool contains(int item) const;
    // The place of frame `frame` of `item`; -1 when the item is no part.
    int placeOf(int item, int frame) const;
    // The item and its frame at `place` (clamped into the stack).
    std::pair<int, int> at(int place) const;

private:
    std::vector<StackPart> parts_;
    int length_ = 0;
};

}  // namespace imagora

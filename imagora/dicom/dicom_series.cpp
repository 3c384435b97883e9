/*
 * Reads where a DICOM item sits in its series, and lays the frames of one series end to end as a
 * single run of places. `readDicomPlace` takes the series UID, instance number and frame count
 * from a header read already. `FrameStack::of` gathers the items that share the current item's
 * series and orders them. `placeOf` and `at` then convert between an item's frame and its place in
 * the run.
 */
#include "dicom/dicom_series.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcfilefo.h"

#include <algorithm>

namespace imagora {

DicomPlace readDicomPlace(DcmFileFormat &file)
{
    DicomPlace place;
    DcmDataset &data = *file.getDataset();
    place.read = true;
    OFString series;
    // The UID is trimmed so that equal series compare equal whatever padding they carry.
    if (data.findAndGetOFString(DCM_SeriesInstanceUID, series).good())
        place.series = QString::fromLatin1(series.c_str()).trimmed();
    Sint32 number = 0;
    if (data.findAndGetSint32(DCM_InstanceNumber, number).good()) {
        place.numbered = true;
        place.instance = int(number);
    }
    // Only a count above 1 is stored; a missing or smaller count leaves `place.frames` as it was.
    Sint32 frames = 1;
    if (data.findAndGetSint32(DCM_NumberOfFrames, frames).good() && frames > 1)
        place.frames = int(frames);
    return place;
}

FrameStack::FrameStack(std::vector<StackPart> parts) : parts_(std::move(parts))
{
    for (const StackPart &part : parts_)
        length_ += part.frames;
}

FrameStack FrameStack::of(std::span<const DicomPlace> places, int current)
{
    if (current < 0 || current >= int(places.size()))
        return {};
    const DicomPlace &own = places[size_t(current)];
    // An unread item counts as one frame, and a stored count below 1 is raised to 1.
    const auto framesOf = [](const DicomPlace &place) { return place.read ? std::max(1, place.frames) : 1; };
    // An item without a readable series forms a stack of its own.
    if (!own.read || own.series.isEmpty())
        return FrameStack({{current, framesOf(own)}});
    std::vector<int> members;
    for (int i = 0; i < int(places.size()); ++i)
        if (places[size_t(i)].read && places[size_t(i)].series == own.series)
            members.push_back(i);
    // Numbered items come first, by rising instance number, and unnumbered ones follow. Because
    // the sort is stable, ties keep the order of `places`; for example, instances 3, none and 1
    // become 1, 3, none.
    std::stable_sort(members.begin(), members.end(), [&](int a, int b) {
        const DicomPlace &pa = places[size_t(a)];
        const DicomPlace &pb = places[size_t(b)];
        if (pa.numbered != pb.numbered)
            return pa.numbered;
        return pa.numbered && pa.instance < pb.instance;
    });
    std::vector<StackPart> parts;
    parts.reserve(members.size());
    for (int item : members)
        parts.push_back({item, framesOf(places[size_t(item)])});
    return FrameStack(std::move(parts));
}

bool FrameStack::contains(int item) const
{
    return std::any_of(parts_.begin(), parts_.end(), [item](const StackPart &part) { return part.item == item; });
}

// Parts of 3 and 5 frames: frame 7 of the second part gives 3 + 4 = 7, since the frame is clamped
// to 0..4. An item not in the stack gives -1.
int FrameStack::placeOf(int item, int frame) const
{
    int before = 0;
    for (const StackPart &part : parts_) {
        if (part.item == item)
            return before + std::clamp(frame, 0, part.frames - 1);
        before += part.frames;
    }
    return -1;
}

std::pair<int, int> FrameStack::at(int place) const
{
    if (parts_.empty())
        return {-1, 0};
    // Places outside the run are clamped to its ends. With parts of 3 and 5 frames, place 4 gives
    // frame 1 of the second part.
    place = std::clamp(place, 0, length_ - 1);
    for (const StackPart &part : parts_) {
        if (place < part.frames)
            return {part.item, place};
        place -= part.frames;
    }
    return {parts_.back().item, parts_.back().frames - 1};
}

}  // namespace imagora

// The kinds of item a record holds. An item's kind is decided once, when
// the item is loaded (record/item_files.h): by the extension of its name,
// and by its first bytes where the name leaves a DICOM file possible.
// Code that treats the kinds differently switches on this enum without a
// default, so a new kind is reported by the compiler wherever it matters.
// The stored type byte of an item header is written from the kind in
// record/data.cpp and nowhere else.
#pragma once

namespace imagora {

enum class ItemKind {
    Picture,   // JPEG, BMP, PPM, PNG, TIFF
    Metafile,  // WMF, EMF: played by our metafile player
    Dicom,     // a DICOM file, whatever its name; several frames play like a video
    Video,     // AVI, ASF
    Document,  // an RTF document
};

}  // namespace imagora

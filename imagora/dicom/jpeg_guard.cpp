/*
 * Walks the JPEG marker segments at the start of the first pixel-data fragment the way DCMTK's
 * precision scan does, so a caller can refuse pixel data on which that scan would never finish.
 */
#include "dicom/jpeg_guard.h"

#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcpixel.h"
#include "dcmtk/dcmdata/dcpixseq.h"
#include "dcmtk/dcmdata/dcpxitem.h"

namespace imagora {

namespace {

bool startOfFrame(uint8_t code)
{
    // Start-of-frame codes are C0..CF without C4, C8 and CC, which are other kinds of marker;
    // reaching one ends the walk without a stall.
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

bool markerOnly(uint8_t code)
{
    return (code >= 0x03 && code <= 0xBF) || (code >= 0xD0 && code <= 0xD9) || code == 0xFF;
}

}  // namespace

bool isDcmtkJpeg(E_TransferSyntax syntax)
{
    return syntax >= EXS_JPEGProcess1 && syntax <= EXS_JPEGProcess14SV1;
}

bool jpegWalkStalls(const uint8_t *bytes, size_t length)
{
    size_t at = 0;
    while (at + 4 < length) {
        if (bytes[at] != 0xFF)
            return false;  // DCMTK stops: no marker
        const uint8_t code = bytes[at + 1];
        if (startOfFrame(code))
            return false;
        if (code == 0x01)
            return true;
        // A segment length counts its own two bytes but not the marker: FF E0 00 10 at offset 2
        // moves the walk to 20.
        at += markerOnly(code) ? 2 : 2 + size_t(bytes[at + 2] << 8 | bytes[at + 3]);
    }
    return false;
}

bool jpegPixelDataStalls(DcmDataset &data)
{
    DcmElement *element = nullptr;
    if (data.findAndGetElement(DCM_PixelData, element).bad() || !element)
        return false;
    DcmPixelSequence *sequence = nullptr;
    if (static_cast<DcmPixelData *>(element)->getEncapsulatedRepresentation(data.getOriginalXfer(), nullptr, sequence).bad() ||
        !sequence)
        return false;
    DcmPixelItem *first = nullptr;
    Uint8 *bytes = nullptr;
    // Item 1 is the first fragment, after the offset table in item 0; any failure to reach it
    // counts as no stall.
    if (sequence->getItem(first, 1).bad() || !first || first->getUint8Array(bytes).bad() || !bytes)
        return false;
    return jpegWalkStalls(bytes, first->getLength());
}

}  // namespace imagora

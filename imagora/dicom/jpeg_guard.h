// A check of JPEG pixel data before DCMTK's JPEG decoder sees it.
//
// DCMTK 3.6.7 walks the markers of the first fragment to learn the
// precision before it decodes, and that walk never ends at a TEM marker
// (FF01): the offset stays where it is. A damaged file with FF01 at a marker
// place would hang the viewer. This walk goes the way DCMTK's does (two
// bytes for the marker-only codes FF03..FFBF, FFD0..FFD9 and FFFF, the
// segment length for the others, a stop at the first start of frame or at
// a byte that is no marker) and says whether it would meet FF01.
#pragma once

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdatset.h"

#include <cstddef>
#include <cstdint>

namespace imagora {

// Whether `syntax` is one of the JPEG processes DCMTK's JPEG decoder takes.
bool isDcmtkJpeg(E_TransferSyntax syntax);

// Whether DCMTK's precision walk over `bytes` would stall at FF01.
bool jpegWalkStalls(const uint8_t *bytes, size_t length);

// The same for the first fragment of the data set's encapsulated pixel data.
bool jpegPixelDataStalls(DcmDataset &data);

}  // namespace imagora

// JPEG 2000 pixel data (lossless and lossy, 1.2.840.10008.1.2.4.90 and .91)
// decoded with OpenJPEG beside DCMTK's codecs: every frame's codestream is
// taken from the encapsulated pixel data, decoded, and the data set's pixel
// data replaced by the native samples, so that DicomImage reads it as an
// uncompressed picture.
//
// Checked before any sample memory is taken: the codestream's size and
// component count against Rows, Columns and Samples per Pixel, its
// precision against Bits Allocated, and sub-sampled components (refused).
// Colour transformed by the codestream (YBR_RCT, YBR_ICT) comes out as RGB,
// as OpenJPEG undoes the transform; the photometric interpretation is set
// so. High-throughput JPEG 2000 (1.2.840.10008.1.2.4.201 to .203) is not
// taken: DCMTK 3.6.7 does not know those transfer syntaxes.
#pragma once

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdatset.h"

#include <QString>

namespace imagora {

// Whether the data set's pixel data is JPEG 2000 (a syntax this file decodes).
bool isJpeg2000(E_TransferSyntax syntax);

// Decodes all frames into native pixel data; the data set is changed only
// when every frame was decoded. On failure `why` says what was wrong (in
// the codestream's own terms, for the log). OpenJPEG's errors come through
// its error callback, never as output of its own.
enum class Jpeg2000Result { Decoded, Damaged, Unsupported, TooLarge };
Jpeg2000Result decodeJpeg2000(DcmDataset &data, QString &why);

}  // namespace imagora

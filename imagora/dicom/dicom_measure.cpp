/*
 * Reads a monochrome picture's pixel spacing and value unit from its tag values, and measures a
 * region of one frame. The region figures come from `regionStats`, which is given the picture
 * size, the spacing and a callback that returns each pixel's modality value.
 */
#include "dicom/dicom_measure.h"

#include <QStringList>

namespace imagora {

namespace {

// "row\column" in millimetres; false unless both are positive numbers.
bool readSpacing(const QString &value, PixelSpacing &spacing)
{
    // Exactly two parts are needed, split at the backslash between them.
    const QStringList parts = value.split('\\');
    if (parts.size() != 2)
        return false;
    bool rowOk = false, columnOk = false;
    spacing.row = parts[0].trimmed().toDouble(&rowOk);
    spacing.column = parts[1].trimmed().toDouble(&columnOk);
    return rowOk && columnOk && spacing.row > 0 && spacing.column > 0;
}

}  // namespace

PixelSpacing pixelSpacing(const DicomPicture &picture)
{
    PixelSpacing spacing;
    // Pixel Spacing comes first, then Imager Pixel Spacing. A failed try may already have written
    // row or column, so the spacing is reset when neither tag is usable.
    if (readSpacing(picture.tagValue("(0028,0030)"), spacing))
        spacing.source = PixelSpacing::Source::Patient;
    else if (readSpacing(picture.tagValue("(0018,1164)"), spacing))
        spacing.source = PixelSpacing::Source::Detector;
    else
        spacing = {};
    return spacing;
}

QString valueUnit(const DicomPicture &picture)
{
    // CT gives HU whatever Rescale Type says.
    if (picture.tagValue("(0008,0060)") == "CT")
        return QStringLiteral("HU");
    return picture.tagValue("(0028,1054)");
}

RegionStats dicomRegion(const DicomPicture &picture, int frame, QRect bounds, RegionShape shape)
{
    // The callback holds `picture` and `frame` by reference and is only called during this call.
    return regionStats(
        bounds, shape, {picture.width, picture.height},
        [&](int x, int y) { return double(picture.value(frame, x, y)); }, pixelSpacing(picture));
}

}  // namespace imagora

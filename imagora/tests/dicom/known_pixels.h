// Pixels of a loaded DICOM picture checked against what the test wrote: the
// modality value of a monochrome picture, the shown colour of a colour one.
#pragma once

#include "dicom/dicom_file.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace imagora::test {

struct Pixel {
    int frame, x, y;
    int64_t value;   // monochrome: modality value
    QRgb rgb = 0;    // colour: shown colour
};

inline bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

inline void expectPixels(const DicomPicture &picture, const std::vector<Pixel> &pixels, int tolerance)
{
    for (const Pixel &p : pixels) {
        if (picture.monochrome) {
            EXPECT_NEAR(double(picture.value(p.frame, p.x, p.y)), double(p.value), tolerance)
                << "frame " << p.frame << " at " << p.x << "," << p.y;
        } else {
            const QRgb got = renderFrame(picture, p.frame, {}).pixel(p.x, p.y);
            EXPECT_TRUE(near(got, p.rgb, tolerance))
                << "frame " << p.frame << " at " << p.x << "," << p.y << " got " << QColor(got).name().toStdString();
        }
    }
}

}  // namespace imagora::test

// What the overlay of a DICOM picture says (picture/overlay.h): the patient
// (name, ID, birth date) at the top left; the study (date, description),
// the series' description and the modality at the top right; the series,
// picture and frame numbers at the bottom left; the window and the zoom at
// the bottom right; and at each edge the patient's side it shows, from the
// picture's orientation. Read once per file from its tags; the numbers of
// the moment come with each drawing. No widgets.
#pragma once

#include "dicom/dicom_file.h"
#include "picture/overlay.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace imagora {

struct DicomFacts {
    QString patient;                 // "Family Given"
    QString patientId;
    QString birthDate;               // as the language writes dates; empty when not given
    QString studyDate;
    QString studyDescription;
    QString seriesDescription;
    QString modality;
    QString seriesNumber;
    QString instanceNumber;
    std::array<QString, 4> edges;    // by Overlay::Edge: "R", "A", "LP"...; empty without an orientation
};
DicomFacts dicomFacts(const DicomPicture &picture);

// The patient's sides at the picture's left, top, right and bottom edges,
// from Image Orientation (Patient): the row direction (six numbers, the
// row's then the column's direction cosines, in the patient's left,
// posterior and head directions) points to the right edge, the column
// direction to the bottom. A direction names its main axis first and an
// axis that makes up at least a quarter of it second ("LP"). Empty for
// anything but six numbers.
std::array<QString, 4> orientationEdges(const QString &imageOrientation);

// The numbers of the moment an overlay shows.
struct OverlayMoment {
    int frame = 0;                   // the frame shown, from 0
    int frames = 1;
    std::optional<DicomWindow> window;  // monochrome pictures
    double zoom = 1;
};
using OverlayText = std::function<QString(int number, const char *fallback)>;
Overlay dicomOverlay(const DicomFacts &facts, const OverlayMoment &now, const OverlayText &tx);

}  // namespace imagora

/*
 * Turns a DICOM picture's tags into overlay facts once per file, and those facts plus the moment's
 * frame, window and zoom into the four corner text lists and the edge labels. Dates are shown in
 * the locale's short form with four-digit years; edge labels come from Image Orientation
 * (Patient), or from Patient Orientation when that gives none.
 */
#include "dicom/overlay_text.h"

#include "dicom/other_patients.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace imagora {

namespace {

// A DICOM date (YYYYMMDD) as the language writes it short, but with the
// whole year (a birth date of "1/1/75" could be 1875); anything else as it is.
QString dateText(const QString &value)
{
    // Only the first eight characters are parsed, so a value with more after the date still
    // converts; an invalid date is shown unchanged.
    const QDate date = QDate::fromString(value.left(8), "yyyyMMdd");
    if (!date.isValid())
        return value;
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // A short format such as "M/d/yy" becomes "M/d/yyyy", so 19750101 reads "1/1/1975".
    if (!format.contains("yyyy"))
        format.replace("yy", "yyyy");
    return QLocale().toString(date, format);
}

// The patient's side a direction points to.
QString side(const double v[3])
{
    static const char *const positive[3] = {"L", "P", "H"}, *const negative[3] = {"R", "A", "F"};
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int a, int b) { return std::abs(v[a]) > std::abs(v[b]); });
    QString text;
    for (int i = 0; i < 2; ++i) {
        const int axis = order[i];
        // The first letter always comes; the second only for a component of at least 0.25, so
        // (0.9, -0.4, 0.1) gives "LA" and z is never named.
        if (i > 0 && std::abs(v[axis]) < 0.25)
            break;
        text += v[axis] > 0 ? positive[axis] : negative[axis];
    }
    return text;
}

// The other side of each letter of a patient orientation ("LP" -> "RA").
QString opposite(const QString &sides)
{
    static const QString from = QStringLiteral("LRPAHF"), to = QStringLiteral("RLAPFH");
    QString other;
    for (const QChar c : sides) {
        const qsizetype at = from.indexOf(c);
        // Letters outside LRPAHF are kept as they are.
        other += at >= 0 ? to.at(at) : c;
    }
    return other;
}

}  // namespace

std::array<QString, 4> orientationEdges(const QString &imageOrientation)
{
    const QStringList parts = imageOrientation.split('\\');
    if (parts.size() != 6)
        return {};
    double row[3], column[3], back[2][3];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const double v = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return {};
        (i < 3 ? row[i] : column[i - 3]) = v;
    }
    for (int i = 0; i < 3; ++i) {
        back[0][i] = -row[i];
        back[1][i] = -column[i];
    }
    // The left edge faces away from the row direction and the top away from the column direction:
    // "1\0\0\0\1\0" gives R, A, L, P.
    return {side(back[0]), side(back[1]), side(row), side(column)};
}

DicomFacts dicomFacts(const DicomPicture &picture)
{
    DicomFacts facts;
    facts.patient = picture.nameUnreadable ? QString() : personName(picture.patientName);
    facts.patientId = picture.patientId;
    const QString birth = picture.tagValue("(0010,0030)");
    facts.birthDate = birth.isEmpty() ? QString() : dateText(birth);
    const QString study = picture.tagValue("(0008,0020)");
    facts.studyDate = study.isEmpty() ? QString() : dateText(study);
    facts.studyDescription = picture.tagValue("(0008,1030)");
    facts.seriesDescription = picture.tagValue("(0008,103E)");
    facts.modality = picture.tagValue("(0008,0060)");
    facts.seriesNumber = picture.tagValue("(0020,0011)");
    facts.instanceNumber = picture.tagValue("(0020,0013)");
    facts.edges = orientationEdges(picture.tagValue("(0020,0037)"));
    if (facts.edges[0].isEmpty()) {
        // A projection's Patient Orientation: the row's, then the column's direction.
        const QStringList given = picture.tagValue("(0020,0020)").split('\\');
        // Patient Orientation names the directions of the row and the column, so they label the
        // right and bottom edges and their opposites the left and top: "A\F" gives P, H, A, F.
        if (given.size() == 2 && !given[0].isEmpty() && !given[1].isEmpty()) {
            facts.edges = {opposite(given[0]), opposite(given[1]), given[0], given[1]};
        }
    }
    return facts;
}

Overlay dicomOverlay(const DicomFacts &facts, const OverlayMoment &now, const OverlayText &tx)
{
    Overlay o;
    const auto add = [](QStringList &lines, const QString &text) {
        if (!text.isEmpty())
            lines << text;
    };
    QStringList &topLeft = o.corners[Overlay::TopLeft];
    add(topLeft, facts.patient);
    add(topLeft, facts.patientId.isEmpty() ? QString() : tx(714, "ID %1").arg(facts.patientId));
    add(topLeft, facts.birthDate.isEmpty() ? QString() : tx(715, "Born %1").arg(facts.birthDate));
    QStringList &topRight = o.corners[Overlay::TopRight];
    add(topRight, facts.studyDate);
    add(topRight, facts.studyDescription);
    add(topRight, facts.seriesDescription);
    add(topRight, facts.modality);
    QStringList &bottomLeft = o.corners[Overlay::BottomLeft];
    add(bottomLeft, facts.seriesNumber.isEmpty() ? QString() : tx(716, "Series %1").arg(facts.seriesNumber));
    add(bottomLeft, facts.instanceNumber.isEmpty() ? QString() : tx(717, "Picture %1").arg(facts.instanceNumber));
    // A frame counter only for multi-frame pictures, counting from 1: frame 2 of 10 reads "3/10".
    if (now.frames > 1)
        add(bottomLeft, QString("%1/%2").arg(now.frame + 1).arg(now.frames));
    QStringList &bottomRight = o.corners[Overlay::BottomRight];
    // Window centre and width, rounded to whole numbers, shown only when a window is given.
    if (now.window)
        add(bottomRight, QString("C %1  W %2").arg(std::lround(now.window->centre)).arg(std::lround(now.window->width)));
    // Zoom as a rounded percentage: 1.5 shows "150 %".
    add(bottomRight, QString("%1 %").arg(std::lround(now.zoom * 100)));
    o.edges = facts.edges;
    return o;
}

}  // namespace imagora

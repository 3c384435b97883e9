/*
 * Decides whether a DICOM item's patient contradicts the open record's, comparing a normalised ID
 * with the birth number and normalised name parts with surname and first name. OtherPatients reads
 * each item's patient from the shared header cache, builds the warning and band texts, and
 * remembers by item name which warnings were given, which log notes were written and which saves
 * the user agreed to; forget clears all three sets for a new record.
 */
#include "dicom/other_patients.h"

namespace imagora {

namespace {

// Letters without accents and case, for comparing names typed on
// different devices.
QString plainLetters(const QString &text)
{
    QString plain;
    // Decomposition splits accented letters into a base letter and combining marks, which are not
    // letters and are dropped with spaces and punctuation: "Müller-Lüdenscheid" becomes
    // "mullerludenscheid".
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber())
            plain += c.toCaseFolded();
    return plain;
}

QString plainNumber(const QString &text)
{
    QString plain;
    // Keeps letters and digits upper-cased, so "750101/1234" and "7501011234" compare equal.
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            plain += c.toUpper();
    return plain;
}

}  // namespace

QString personName(const QString &dicomName)
{
    // Only the first component group, before any '=', is used; "Doe^John^^Dr" keeps Doe, John and
    // an empty middle name, which is then dropped to give "Doe John".
    QStringList parts = dicomName.section('=', 0, 0).split('^');
    // Prefix and suffix are not part of the name compared or shown.
    while (parts.size() > 3)
        parts.removeLast();
    parts.removeAll(QString());
    return parts.join(' ').simplified();
}

bool samePatient(const DicomPatient &item, const RecordPatient &record)
{
    const QString birth = plainNumber(record.birthNumber);
    const QString recordName = plainLetters(record.surname + record.firstName);
    if (birth.isEmpty() && recordName.isEmpty())
        return true;
    const QString id = plainNumber(item.id);
    // An ID contradicts only when both it and the birth number are still non-empty after
    // normalising.
    if (!id.isEmpty() && !birth.isEmpty() && id != birth)
        return false;
    if (item.nameUnreadable)
        return true;
    const QStringList parts = item.name.section('=', 0, 0).split('^');
    const QString family = plainLetters(parts.value(0));
    const QString given = plainLetters(parts.value(1));
    if (family.isEmpty() && given.isEmpty())
        return true;
    if (recordName.isEmpty())
        return true;
    // The whole-name alternative joins the letters of all components, so it matches however the
    // device divided the name between family and given fields; a family name with no given name
    // matches on the surname alone.
    const QString surname = plainLetters(record.surname), first = plainLetters(record.firstName);
    // Family and given name may come swapped from a device that has one field.
    return (family == surname && (given.isEmpty() || given == first)) ||
           (family == first && given == surname) || plainLetters(item.name) == recordName;
}

OtherPatients::OtherPatients(Text tx, DicomHeaderCache &headers) : tx_(std::move(tx)), headers_(headers) {}

std::optional<DicomPatient> OtherPatients::of(const QString &path, const RecordPatient &record)
{
    const DicomPatient patient = headers_.of(path).patient;
    if (!patient.read)
        return std::nullopt;
    // A name that could not be read is not compared: the user is asked.
    const bool recordPatient = !plainNumber(record.birthNumber).isEmpty() ||
                               !plainLetters(record.surname + record.firstName).isEmpty();
    // An unreadable name passes samePatient, yet is still returned when the record has a patient,
    // so that the user is asked; with no patient in the record it is let through.
    if (samePatient(patient, record) && !(patient.nameUnreadable && recordPatient))
        return std::nullopt;
    return patient;
}

namespace {

QString person(const QString &name, const QString &number)
{
    return (name.isEmpty() ? QString("?") : name) + (number.isEmpty() ? QString() : "  (" + number + ")");
}

}  // namespace

bool OtherPatients::firstWarning(const QString &name)
{
    if (warned_.contains(name))
        return false;
    warned_.insert(name);
    return true;
}

bool OtherPatients::firstNote(const QString &name)
{
    if (noted_.contains(name))
        return false;
    noted_.insert(name);
    return true;
}

QString OtherPatients::warning(const QString &item, const DicomPatient &patient, const RecordPatient &record) const
{
    // The check heading is used only when the name was unreadable and the ID did not contradict
    // the record; a contradicting ID gives the another-patient heading even then.
    const QString heading = patient.nameUnreadable && samePatient(patient, record)
                                ? unreadableName(patient) + "\n" + tx_(665, "Check that the picture belongs to the patient of the record.")
                                : tx_(630, "The picture belongs to another patient!");
    return heading + "\n" + item + "\n\n" + tx_(631, "Patient of the record:") + " " +
           person((record.surname + " " + record.firstName).trimmed(), record.birthNumber) + "\n" +
           tx_(632, "Patient of the picture:") + " " +
           person(patient.nameUnreadable ? QString() : personName(patient.name), patient.id);
}

QString OtherPatients::bandText(const DicomPatient &patient, const RecordPatient &record) const
{
    const QString heading = patient.nameUnreadable && samePatient(patient, record)
                                ? tx_(711, "Check the patient of the picture:")
                                : tx_(710, "Picture of another patient:");
    return heading + " " + person(patient.nameUnreadable ? QString() : personName(patient.name), patient.id);
}

QString OtherPatients::unreadableName(const DicomPatient &patient) const
{
    return tx_(664, "The patient's name in the picture cannot be read: its character set (%1) is not supported.")
        .arg(patient.unreadableCharset);
}

std::vector<OtherPatients::Found> OtherPatients::find(std::span<const Item> items, const QString &folder,
                                                      const RecordPatient &record)
{
    std::vector<Found> found;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item &item = items[i];
        if (item.kind != ItemKind::Dicom)
            continue;
        // Each call asks the header cache again; the index counts all items, DICOM or not, so it
        // points into the span given.
        const auto other = of(folder + "/" + item.name, record);
        if (!other)
            continue;
        Found one;
        one.index = int(i);
        one.warning = warning(item.name, *other, record);
        // Due is true only on the first find for this name since the last forget.
        one.due = firstWarning(item.name);
        found.push_back(std::move(one));
    }
    return found;
}

QStringList OtherPatients::notAgreed(std::span<const Item> items, const QString &folder, const RecordPatient &record)
{
    QStringList names;
    for (const Item &item : items)
        if (item.kind == ItemKind::Dicom && !agreed_.contains(item.name) && of(folder + "/" + item.name, record))
            names << item.name;
    return names;
}

void OtherPatients::agree(const QStringList &names)
{
    for (const QString &name : names)
        agreed_.insert(name);
}

void OtherPatients::forget()
{
    warned_.clear();
    noted_.clear();
    agreed_.clear();
}

}  // namespace imagora

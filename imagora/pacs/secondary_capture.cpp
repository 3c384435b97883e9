/*
 * Turns a JPEG into a DICOM Secondary Capture file and supplies the patient and UIDs it needs.
 * patientOfRecord reads birth date and sex from a birth number. derivedRecordUids and recordUids
 * give the study and series UIDs that all of a record's pictures share. writeSecondaryCapture
 * wraps the JPEG with those values and a fresh instance UID. The UIDs either come from hashing
 * fixed inputs, so a record always names the same study, or are drawn new under the site roots and
 * kept in an ini file.
 */
#include "pacs/secondary_capture.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/libi2d/i2d.h>
#include <dcmtk/dcmdata/libi2d/i2djpgs.h>
#include <dcmtk/dcmdata/libi2d/i2dplsc.h>

#include <QSettings>
#include <QUuid>

#include <memory>
#include <string>

namespace imagora::pacs {

namespace {

QString newUid(const char *root)
{
    char uid[100];
    return QString::fromLatin1(dcmGenerateUniqueIdentifier(uid, root));
}

// "2.25." and the decimal value of the name-based (SHA-1) UUID of `name`,
// the UID form that needs no registered root.
QString uuidUid(const QString &name)
{
    // A fixed namespace makes the UUID depend on the name alone, so equal names give equal UIDs on
    // every machine.
    static const QUuid space = QUuid::fromString(QStringLiteral("{6f1c2a3e-7d44-5b0e-9a41-2c8e5f0d7b19}"));
    const QByteArray bytes = QUuid::createUuidV5(space, name).toRfc4122();
    unsigned __int128 value = 0;
    // The 16 bytes are read big-endian into one 128-bit number.
    for (const char byte : bytes)
        value = (value << 8) | static_cast<unsigned char>(byte);
    std::string digits;
    // The do-while means a value of zero still yields "0". At most 39 digits come out, so with
    // "2.25." the UID stays within DICOM's 64 characters.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return QStringLiteral("2.25.") + QString::fromStdString(digits);
}

void put(DcmDataset &dataset, const DcmTagKey &key, const QString &value)
{
    dataset.putAndInsertString(key, value.toUtf8().constData());
}

}  // namespace

Patient patientOfRecord(const QString &surname, const QString &firstName, const QString &birthNumber)
{
    // The ID keeps the number as typed, slash included, only trimmed; the separators are removed
    // from the parsed copy alone.
    Patient patient{surname, firstName, birthNumber.trimmed(), {}, {}};
    QString digits = birthNumber;
    digits.remove(QLatin1Char('/')).remove(QLatin1Char(' '));
    bool numeric = false;
    // Rejects anything that is not a number, the empty string included, before the fields are
    // read.
    digits.toLongLong(&numeric);
    if (!numeric || (digits.size() != 9 && digits.size() != 10))
        return patient;
    const int yy = digits.left(2).toInt();
    int month = digits.mid(2, 2).toInt();
    const int day = digits.mid(4, 2).toInt();
    QString sex = QStringLiteral("M");
    // Example: "785612/1234" gives yy 78, month 56 and day 12; because 56 is over 50, the month
    // becomes 6 and the sex F.
    if (month > 50) {
        month -= 50;
        sex = QStringLiteral("F");
    }
    // A month raised by 20, or by 70 for women, comes back into 1 to 12 here: 72 becomes 22, then
    // 2.
    if (month > 20)
        month -= 20;
    // Nine digits are always read as the 1900s. Ten digits below 54 are the 2000s, so the 78 in
    // the example gives 1978.
    const int year = digits.size() == 9 ? 1900 + yy : (yy < 54 ? 2000 + yy : 1900 + yy);
    const QDate date(year, month, day);
    // An impossible date, such as day 32, leaves both birth date and sex empty.
    if (date.isValid()) {
        patient.birthDate = date;
        patient.sex = sex;
    }
    return patient;
}

RecordUids derivedRecordUids(const QString &birthNumber, const QDateTime &recordTime)
{
    QString id = birthNumber;
    // Separators are removed, so "785612/1234" and "7856121234" give the same UIDs.
    id.remove(QLatin1Char('/')).remove(QLatin1Char(' '));
    if (id.isEmpty() || !recordTime.isValid())
        return {};
    const QString record = id + QLatin1Char('|') + recordTime.toString(QStringLiteral("yyyyMMddHHmmss"));
    // The different prefixes give the study and the series different UIDs from the same record.
    return {uuidUid(QStringLiteral("study|") + record), uuidUid(QStringLiteral("series|") + record)};
}

RecordUids recordUids(const QString &iniFile, const RecordUids &derived)
{
    QSettings ini(iniFile, QSettings::IniFormat);
    RecordUids uids = derived;
    // Complete derived UIDs replace whatever the file holds.
    if (uids.study.isEmpty() || uids.series.isEmpty()) {
        uids = {ini.value(QStringLiteral("Pacs/StudyUid")).toString(), ini.value(QStringLiteral("Pacs/SeriesUid")).toString()};
        // UIDs already stored are returned without rewriting the file.
        if (!uids.study.isEmpty() && !uids.series.isEmpty())
            return uids;
        uids = {newUid(SITE_STUDY_UID_ROOT), newUid(SITE_SERIES_UID_ROOT)};
    }
    ini.setValue(QStringLiteral("Pacs/StudyUid"), uids.study);
    ini.setValue(QStringLiteral("Pacs/SeriesUid"), uids.series);
    ini.sync();
    if (ini.status() != QSettings::NoError)
        return {};
    return uids;
}

QString writeSecondaryCapture(const QString &jpegFile, const QString &outFile, const Patient &patient,
                              const RecordUids &uids, int instance, const QDateTime &taken)
{
    Image2Dcm converter;
    I2DJpegSource source;
    source.setImageFile(jpegFile.toLocal8Bit().constData());
    source.setInsistOnJFIF(OFFalse);
    source.setKeepAPPn(OFFalse);
    I2DOutputPlugSC output;
    converter.setValidityChecking(OFTrue, OFTrue, OFTrue);
    DcmDataset *made = nullptr;
    E_TransferSyntax syntax = EXS_Unknown;
    OFCondition condition = converter.convertFirstFrame(&source, &output, 1, made, syntax);
    // The dataset is owned from here on, so it is freed on every return below.
    std::unique_ptr<DcmDataset> dataset(made);
    if (condition.good())
        condition = converter.updateLossyCompressionInfo(&source, 1, dataset.get());
    // The text of the failing step's condition is returned as the reason.
    if (condition.bad() || !dataset)
        return QString::fromUtf8(condition.text());

    DcmDataset &d = *dataset;
    put(d, DCM_SpecificCharacterSet, QStringLiteral("ISO_IR 192"));
    put(d, DCM_PatientName, patient.familyName + QLatin1Char('^') + patient.givenName);
    put(d, DCM_PatientID, patient.id);
    put(d, DCM_PatientBirthDate, patient.birthDate.isValid() ? patient.birthDate.toString(QStringLiteral("yyyyMMdd")) : QString());
    put(d, DCM_PatientSex, patient.sex);
    put(d, DCM_StudyInstanceUID, uids.study);
    put(d, DCM_SeriesInstanceUID, uids.series);
    // Every call makes a new instance UID, so the same picture written twice becomes two objects.
    put(d, DCM_SOPInstanceUID, newUid(SITE_INSTANCE_UID_ROOT));
    const QString day = taken.date().toString(QStringLiteral("yyyyMMdd"));
    const QString time = taken.time().toString(QStringLiteral("HHmmss"));
    put(d, DCM_StudyDate, day);
    put(d, DCM_StudyTime, time);
    put(d, DCM_ContentDate, day);
    put(d, DCM_ContentTime, time);
    // Secondary Capture names no device; "other" is what archives list it by.
    put(d, DCM_Modality, QStringLiteral("OT"));
    put(d, DCM_SeriesNumber, QStringLiteral("1"));
    put(d, DCM_InstanceNumber, QString::number(instance));
    put(d, DCM_ConversionType, QStringLiteral("WSD"));

    DcmFileFormat file(dataset.get());
    // Saved in the transfer syntax the converter reported for the JPEG, so the pixel bytes are not
    // re-encoded.
    condition = file.saveFile(outFile.toLocal8Bit().constData(), syntax);
    return condition.good() ? QString() : QString::fromUtf8(condition.text());
}

}  // namespace imagora::pacs

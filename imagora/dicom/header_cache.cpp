/*
 * Caches each DICOM file's header, keyed by path. A file's size and time of last change decide
 * whether the cached header is still valid.
 */
#include "dicom/header_cache.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcfilefo.h"

#include <QFileInfo>

namespace imagora {

DicomHeader readDicomHeader(const QString &path)
{
    const std::unique_ptr<DcmFileFormat> file = loadDicomHeader(path);
    if (!file)
        return {};
    // The place first: the patient's texts are converted in place.
    DicomHeader header;
    header.place = readDicomPlace(*file);
    header.patient = readDicomPatient(*file);
    return header;
}

DicomHeader DicomHeaderCache::of(const QString &path)
{
    const QFileInfo file(path);
    Read &read = read_[path];
    // A new entry starts at size -1, so it is always read the first time. After that, any change
    // in size or time reads the file again.
    if (read.size != file.size() || read.written != file.lastModified()) {
        read.size = file.size();
        read.written = file.lastModified();
        read.header = readDicomHeader(path);
    }
    return read.header;
}

void DicomHeaderCache::forget()
{
    read_.clear();
}

}  // namespace imagora

// The phrase file on disk: the path system's per-user file named after the
// host program with "EdPhr" and the extension "dxt", read whole, written
// whole (temporary file, rename), and the older "fraze.dxt" of the program
// folder taken over.
#pragma once

#include <QByteArray>
#include <QString>

namespace scribo::phrases {

struct PhraseFileContent {
    enum State { Missing, Unreadable, Read } state = Missing;
    QByteArray bytes;
};

class PhraseFile {
public:
    explicit PhraseFile(QString path) : path_(std::move(path)) {}

    const QString &path() const { return path_; }
    PhraseFileContent read() const;
    // Replaces the file whole; false when it cannot be written.
    bool write(const QByteArray &bytes) const;

    // While the user has no phrase file, an existing `older` one is read and
    // written to this place, and deleted only after that succeeded (an older
    // file that cannot be deleted is never taken over twice). False when the
    // older file exists but cannot be read.
    bool takeOver(const QString &older) const;

private:
    QString path_;
};

}  // namespace scribo::phrases

// The record open in the viewer: its items, files of the work folder; the
// patient and the record time from the header record; loaded from the
// record database, a record file or a folder of item files, and saved back.
// No widgets: the window shows what this holds, asks the user and hands in
// what its editors hold (the report).
#pragma once

#include "libraries.h"
#include "record/data.h"
#include "record/work_folder.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace imagora {

class FolderWatch;

// One file of the open record.
struct Item {
    QString name;
    ItemKind kind = ItemKind::Picture;  // decided when the item is loaded
    double created = 0;
    double written = 0;
    MarkTable marks{};
    CurveBlock curves = emptyCurves();
    ItemView view;     // turns and mirror of a picture (record/item_view.h)
    Measurements measures;
    ItemBytes loaded;  // the bytes as loaded from a record, kept for a save
};

class OpenRecord {
public:
    // `kind`: the record type of the program ("radi"); `connected`: working
    // on the database program's current record.
    OpenRecord(const Api &api, const QString &workFolder, std::string kind, bool connected);

    // Called before the items go, so that nothing shown keeps pointing at
    // their marks.
    std::function<void()> itemsGoing;

    const std::vector<Item> &items() const { return items_; }
    std::vector<Item> &items() { return items_; }
    QStringList itemNames() const;
    int current() const { return current_; }
    void setCurrent(int index) { current_ = index; }
    // The current item; null without one.
    Item *currentItem();
    const Item *currentItem() const;
    // The path of item `index` in the work folder.
    QString itemPath(int index) const;

    // Changes the save question asks about (items, marks).
    bool changed() const { return changed_; }
    void setChanged(bool changed) { changed_ = changed; }
    // The stored record could not be read: it is never saved over.
    bool unreadable() const { return unreadable_; }
    void setUnreadable(bool unreadable) { unreadable_ = unreadable; }
    // The items came from the acquisition folder.
    bool fromAcquisition() const { return fromAcquisition_; }
    // The examination name in the record data.
    const QString &storedTitle() const { return storedTitle_; }
    const QDateTime &recordTime() const { return recordTime_; }

    // The patient of the header record, and the scrambled log line of it.
    void readPatient();
    const QString &surname() const { return surname_; }
    const QString &firstName() const { return firstName_; }
    const QString &birthNumber() const { return birthNumber_; }
    // "Surname First", empty without a patient.
    QString patientText() const;
    // The examination name of the header record.
    QString headerExamination() const;

    // ---- Loading (load.cpp) ----
    // The current record of the database: the patient, the record time and
    // the block; the items are cleared first. Whether a block of the viewer
    // was there (`read` then says how it read).
    bool readDatabase(ReadResult &read);
    // Takes the items of a block read whole (their data moves into the
    // item list), and writes their files.
    void take(ReadResult &read);
    enum class FileRead { Unopened, Refused, Read };
    // A record file: Unopened when it cannot be read at all; Refused when its
    // block is no readable record (`read` says why; nothing changed); Read
    // when the header came into the header record, the items were cleared and
    // `read` holds the block to take; `examination` then is the header's.
    FileRead readFile(const QString &path, ReadResult &read, QString &examination);
    // The item files of `folder` into the work folder and the item list;
    // `select` (or the current item's name) becomes current. A file of the
    // watched folder that is still being written stays out.
    void loadFolder(const QString &folder, const QString &select, bool fromAcquisition, FolderWatch &watch);

    // ---- Saving (save.cpp) ----
    enum class Saved { Done, NoBlock, HeaderInvalid, Refused };
    // Into the record database: the header items, the report's plain text
    // into the header, the block. HeaderInvalid when the header's data are
    // not valid, NoBlock when the record is too large.
    Saved saveToDatabase(const QString &examination, const QByteArray &reportRtf, const QByteArray &reportText);
    // Into a record file: the header record, then the block. Why not, when
    // the header record is not valid, the record too large or the file
    // cannot be written.
    WriteResult saveToFile(const QString &path, const QString &examination, const QByteArray &reportRtf);

    // ---- Files ----
    // A name for a pasted file ("yyyyMMdd(n).extension": year, month, day) free
    // in the work folder.
    QString freePasteName(const QString &extension) const;
    // Copies item `index`'s file to `file`, with the item's extension.
    bool copyItem(int index, const QString &file) const;
    // Deletes the items' files from the acquisition folder `folder`.
    void deleteFrom(const QString &folder) const;
    // Removes the items and their files from the work folder.
    void clear();

    void log(const QString &text) const;

private:
    void writeHeaderItems(const QString &examination);
    // The record to save, its items' data read from their files into one
    // buffer; nothing when the record is too large.
    std::optional<StoredRecord> recordToSave(int64_t leading, const QString &examination, const QByteArray &reportRtf);
    // The record time stored in the header record.
    QDateTime headerTime() const;

    const Api &api_;
    QString workFolder_;
    std::string kind_;
    bool connected_;

    std::vector<Item> items_;
    int current_ = -1;
    bool changed_ = false;
    bool unreadable_ = false;
    bool fromAcquisition_ = false;
    QString storedTitle_;
    QDateTime recordTime_;
    // The report item's times: those of the first save in this run of the
    // program, whatever a loaded record held (0 until then).
    double reportCreated_ = 0;
    double reportWritten_ = 0;
    QString surname_, firstName_, birthNumber_;
    uint8_t gender_ = 0;
};

}  // namespace imagora

// Change detection in an editor window: the text limits of SetEditor, the
// edits of the characters (not of formats) and the modified flag, watched
// on the window's document. The watch connects itself to the document and
// reports through its callbacks; the window words the reports (WP_MODIFY,
// WP_LENGTH, the status panel, the limit warning).
#pragma once

#include "library/changes/edited_text.h"
#include "library/changes/limits.h"

#include <QMetaObject>

#include <cstdint>
#include <functional>

class QTextDocument;

namespace scribo::changes {

class ChangeWatch {
public:
    // Watches `document`, which must outlive the watch.
    explicit ChangeWatch(QTextDocument *document);
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch &) = delete;
    ChangeWatch &operator=(const ChangeWatch &) = delete;

    // While a Hold lives (a load, the window's own formatting, a batch of
    // edits such as Replace All), changes are not looked at one by one; the
    // next check after it reads the text whole.
    class Hold {
    public:
        explicit Hold(ChangeWatch &watch) : watch_(watch) { ++watch_.holds_; }
        ~Hold() { --watch_.holds_; }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        ChangeWatch &watch_;
    };

    // SetEditor's line and character limits: lines by magnitude, characters
    // as given (negative: a hard limit).
    void setLimits(int32_t lines, int32_t chars);
    const Limits &limits() const { return limits_; }

    // A new text is being loaded: going over the limits is reported again.
    void textLoaded() { warned_ = false; }
    // Looks at the text now (at the end of every edit, and after a hold):
    // the limits first, then whether the characters changed.
    void check();

    // Whether the document changed since it was last marked unmodified;
    // marks it so when `markUnmodified`.
    bool modified(bool markUnmodified);

    // True while the document changes for display only (the spelling
    // underlines being redrawn): such changes are not looked at.
    std::function<bool()> redrawing;
    // The text went over the limits; once until the next load.
    std::function<void()> limitsExceeded;
    // The characters changed: the length at the last report and now.
    std::function<void(qsizetype before, qsizetype now)> edited;

private:
    void changed(int position, int removed, int added);
    bool overLimits() const;
    bool quiet() const { return redrawing && redrawing(); }

    QTextDocument *document_;
    Limits limits_;
    EditedText text_;
    qsizetype reportedLength_ = 0;
    int holds_ = 0;
    bool warned_ = false;
    QMetaObject::Connection changeSignal_;
    QMetaObject::Connection changedSignal_;
};

}  // namespace scribo::changes

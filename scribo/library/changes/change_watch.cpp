/*
 * Connects to a document's two change signals and turns them into reports. Each contentsChange
 * goes into the EditedText copy, unless a spelling redraw is running. While a Hold is alive, the
 * copy is only marked for a full reread instead. Each contentsChanged runs check, which reports
 * going over the limits once per load and then reports a change of the characters with the lengths
 * before and now.
 */
#include "library/changes/change_watch.h"

#include "library/changes/visual_lines.h"

#include <QTextDocument>

#include <cstdlib>

namespace scribo::changes {

ChangeWatch::ChangeWatch(QTextDocument *document) : document_(document)
{
    changeSignal_ = QObject::connect(document, &QTextDocument::contentsChange, document,
                                     [this](int position, int removed, int added) { changed(position, removed, added); });
    changedSignal_ = QObject::connect(document, &QTextDocument::contentsChanged, document, [this] { check(); });
}

ChangeWatch::~ChangeWatch()
{
    QObject::disconnect(changeSignal_);
    QObject::disconnect(changedSignal_);
}

void ChangeWatch::setLimits(int32_t lines, int32_t chars)
{
    limits_.maxChars = chars;
    // INT32_MIN has no positive magnitude in int32_t, so it maps to INT32_MAX; otherwise -40 and
    // 40 both give 40 lines.
    limits_.maxLines = lines == INT32_MIN ? INT32_MAX : std::abs(lines);
}

void ChangeWatch::changed(int position, int removed, int added)
{
    if (quiet())
        return;
    if (holds_ > 0) {
        text_.resync();
        return;
    }
    text_.splice(*document_, position, removed, added);
}

bool ChangeWatch::overLimits() const
{
    // A maximum length of 0 means no limit, so the layout is never walked then.
    if (limits_.maxLength() == 0)
        return false;
    return limits_.exceeded(countedLength(*document_), visualLines(*document_));
}

void ChangeWatch::check()
{
    if (holds_ > 0 || quiet())
        return;
    if (!warned_ && overLimits()) {
        warned_ = true;
        if (limitsExceeded)
            limitsExceeded();
    }
    if (!text_.takeEdited(*document_))
        return;
    // characterCount includes the final paragraph separator, hence the minus one; the same length
    // is kept for the next report's "before".
    qsizetype length = document_->characterCount() - 1;
    qsizetype before = reportedLength_;
    reportedLength_ = length;
    if (edited)
        edited(before, length);
}

bool ChangeWatch::modified(bool markUnmodified)
{
    bool was = document_->isModified();
    if (markUnmodified)
        document_->setModified(false);
    return was;
}

}  // namespace scribo::changes

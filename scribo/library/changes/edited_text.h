// What counts as a change of the text: its characters, not its formats. A
// copy of the document's plain text is kept in step with each change the
// document reports, so that a change of formats only (bold, a colour, the
// paragraph format, characters replaced by the same ones) is told apart
// without copying a long text at every keystroke.
#pragma once

#include <QString>

class QTextDocument;

namespace scribo::changes {

class EditedText {
public:
    // One change of `document` (QTextDocument::contentsChange): its
    // characters are spliced into the copy. A change the copy cannot place
    // makes it read the text whole at the next check.
    void splice(const QTextDocument &document, int position, int removed, int added);
    // The copy is out of step (after a load or a batch of edits): the next
    // check reads the text whole.
    void resync() { resync_ = true; }

    // At the end of an edit step (QTextDocument::contentsChanged): true when
    // the characters changed since the last check that said so.
    bool takeEdited(const QTextDocument &document);

private:
    QString plain_;
    bool edited_ = false;
    bool resync_ = false;
};

}  // namespace scribo::changes

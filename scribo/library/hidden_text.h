// Hidden text (\v) in the text area: laid out without width and drawn
// transparent, through the layout's own formats, so the document, its RTF
// and its undo history do not change.
#pragma once

#include <QSyntaxHighlighter>

namespace scribo {

class HiddenText : public QSyntaxHighlighter {
public:
    explicit HiddenText(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;
};

}  // namespace scribo

// Hidden text (\v) in the text area: laid out without width and drawn
// transparent, through the layout's own formats, so the document, its RTF
// and its undo history do not change.
#pragma once

#include <QList>
#include <QSyntaxHighlighter>
#include <QTextLayout>

namespace scribo {

class HiddenText : public QSyntaxHighlighter {
public:
    explicit HiddenText(QTextDocument *document);

    // The layout formats that collapse the hidden runs of `block`.
    static QList<QTextLayout::FormatRange> hiddenRanges(const QTextBlock &block);

protected:
    void highlightBlock(const QString &text) override;
};

}  // namespace scribo

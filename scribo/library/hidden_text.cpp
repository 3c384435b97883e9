/*
 * Collapses hidden text in the view of a QTextDocument. For each block the highlighter finds the
 * fragments marked with rtf::kHiddenProperty and covers them with a format that is transparent,
 * one point high and drawn with negative letter spacing.
 */
#include "library/hidden_text.h"

#include "rtf/document.h"

#include <QTextBlock>

namespace scribo {

HiddenText::HiddenText(QTextDocument *document) : QSyntaxHighlighter(document) {}

QList<QTextLayout::FormatRange> HiddenText::hiddenRanges(const QTextBlock &block)
{
    QList<QTextLayout::FormatRange> ranges;
    QTextCharFormat collapsed;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        QTextFragment fragment = it.fragment();
        if (!fragment.charFormat().boolProperty(rtf::kHiddenProperty))
            continue;
        // collapsed stays empty until the first hidden fragment, so a block without one builds no
        // format.
        if (collapsed.propertyCount() == 0) {  // made only for a block with hidden text
            collapsed.setForeground(Qt::transparent);
            collapsed.setFontPointSize(1);
            collapsed.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            collapsed.setFontLetterSpacing(-1);
        }
        // The ranges are relative to the block, as setFormat expects.
        ranges.append({fragment.position() - block.position(), fragment.length(), collapsed});
    }
    return ranges;
}

void HiddenText::highlightBlock(const QString &)
{
    for (const QTextLayout::FormatRange &range : hiddenRanges(currentBlock()))
        setFormat(range.start, range.length, range.format);
}

}  // namespace scribo

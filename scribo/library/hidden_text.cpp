#include "library/hidden_text.h"

#include "rtf/document.h"

#include <QTextBlock>

namespace scribo {

HiddenText::HiddenText(QTextDocument *document) : QSyntaxHighlighter(document) {}

void HiddenText::highlightBlock(const QString &)
{
    QTextBlock block = currentBlock();
    QTextCharFormat collapsed;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        QTextFragment fragment = it.fragment();
        if (!fragment.charFormat().boolProperty(rtf::kHiddenProperty))
            continue;
        if (collapsed.propertyCount() == 0) {  // made only for a block with hidden text
            collapsed.setForeground(Qt::transparent);
            collapsed.setFontPointSize(1);
            collapsed.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            collapsed.setFontLetterSpacing(-1);
        }
        setFormat(fragment.position() - block.position(), fragment.length(), collapsed);
    }
}

}  // namespace scribo

#include "library/text_lines.h"

#include "rtf/document.h"

#include <QTextBlock>
#include <QTextDocument>

namespace scribo {

QStringList documentLines(const QTextDocument &document, bool withoutHidden)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString text;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            if (withoutHidden && fragment.charFormat().boolProperty(rtf::kHiddenProperty))
                continue;
            text += fragment.text();
        }
        text.remove(QChar::ObjectReplacementCharacter);
        text.replace(QChar::Nbsp, QLatin1Char(' '));
        lines += text.split(QChar::LineSeparator);
    }
    return lines;
}

namespace {

void removeSpan(QString &line, QLatin1String open, QLatin1String close)
{
    qsizetype start = line.indexOf(open);
    if (start < 0)
        return;
    qsizetype end = line.indexOf(close, start + open.size());
    if (end >= 0)
        line.remove(start, end + close.size() - start);
}

}  // namespace

QString withoutMarkers(QString line)
{
    removeSpan(line, QLatin1String("<["), QLatin1String("]"));
    removeSpan(line, QLatin1String("["), QLatin1String("]>"));
    return line;
}

}  // namespace scribo

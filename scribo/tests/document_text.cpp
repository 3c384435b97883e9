#include "document_text.h"

#include "rtf/document.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

#include <cmath>

namespace scribo::test {

namespace {

QString properties(const QTextCharFormat &format)
{
    if (format.isImageFormat()) {
        QTextImageFormat image = format.toImageFormat();
        return QStringLiteral("image %1x%2").arg(image.width()).arg(image.height());
    }
    QStringList list;
    if (format.fontWeight() >= QFont::DemiBold)
        list << "b";
    if (format.fontItalic())
        list << "i";
    if (format.fontUnderline())
        list << "u";
    if (format.fontStrikeOut())
        list << "s";
    if (format.boolProperty(rtf::kHiddenProperty))
        list << "v";
    if (format.boolProperty(rtf::kProtectedProperty))
        list << "p";
    if (format.fontPointSize() > 0 && format.fontPointSize() != 12)
        list << QString::number(format.fontPointSize()) + "pt";
    if (format.foreground().style() != Qt::NoBrush)
        list << format.foreground().color().name();
    if (QString family = format.fontFamilies().toStringList().value(0); !family.isEmpty())
        list << "f=" + family;
    return list.join(' ');
}

QString blockFormat(const QTextBlockFormat &format)
{
    QStringList list;
    Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        list << "c";
    else if (alignment & Qt::AlignRight)
        list << "r";
    else if (alignment & Qt::AlignJustify)
        list << "j";
    auto twips = [&](const char *name, double pixels) {
        if (long value = std::lround(pixels * rtf::kTwipsPerPixel))
            list << QStringLiteral("%1=%2").arg(name).arg(value);
    };
    twips("li", format.leftMargin());
    twips("ri", format.rightMargin());
    twips("fi", format.textIndent());
    return list.isEmpty() ? QString() : "<" + list.join(' ') + ">";
}

}  // namespace

QString describe(const QTextDocument &document)
{
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = blockFormat(block.blockFormat());
        QString runProps, runText;
        auto endRun = [&] {
            if (!runText.isEmpty())
                line += runProps.isEmpty() ? runText : "{" + runProps + ":" + runText + "}";
            runText.clear();
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            QString props = properties(fragment.charFormat());
            QString text = fragment.charFormat().isImageFormat() ? QString("[]") : fragment.text();
            text.replace('\t', "\\t").replace(QChar(0x2028), "\\n");
            if (props != runProps)
                endRun();
            runProps = props;
            runText += text;
        }
        endRun();
        paragraphs << line;
    }
    return paragraphs.join('|');
}

std::unique_ptr<QTextDocument> readDocument(const QByteArray &bytes)
{
    auto document = std::make_unique<QTextDocument>();
    rtf::read(bytes, *document, 1250);
    return document;
}

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(SCRIBO_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace scribo::test

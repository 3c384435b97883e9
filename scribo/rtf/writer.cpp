// The RTF writer: a header with the font and colour tables of what the
// document uses, then each paragraph with its format and runs, writing only
// the properties that change from one run to the next.
#include "rtf/codepage.h"
#include "rtf/document.h"
#include "rtf/picture.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

#include <algorithm>
#include <cmath>
#include <vector>

namespace scribo::rtf {

namespace {

// The character properties the writer keeps; the reader's start state is
// the value-initialised one with font 0 and 24 half-points.
struct Run {
    int font = 0;
    int halfPoints = 24;
    int colour = 0;
    bool bold = false, italic = false, underline = false, strike = false, hidden = false, protect = false;
};

class Writer {
public:
    Writer(const QTextDocument &document, int codePage)
        : document_(document), page_(CodePage(codePage).singleByte() ? CodePage(codePage) : CodePage(1252))
    {
    }

    QByteArray run()
    {
        collectTables();
        out_ = "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(page_.number()) + "\\deff0\\uc1";
        writeFontTable();
        writeColourTable();
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            if (block != document_.begin()) {
                word("par");
                out_ += "\r\n";
                needSpace_ = false;
            }
            writeBlock(block);
        }
        out_ += "}\r\n";
        return out_;
    }

private:
    // The font name as the table holds it: bytes of the code page ('?' for
    // what the page lacks), no ';' or control characters, no outer blanks.
    QString familyOf(const QTextCharFormat &format) const
    {
        QString family = format.fontFamilies().toStringList().value(0);
        if (family.isEmpty())
            family = document_.defaultFont().family();
        family.removeIf([](QChar c) { return c == QLatin1Char(';') || c.unicode() < 0x20; });
        for (QChar &c : family)
            if (c.unicode() >= 0x80 && page_.encode(c.unicode()) < 0)
                c = QLatin1Char('?');
        return family.trimmed();
    }

    static int indexOf(std::vector<QString> &list, const QString &value)
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == value)
                return static_cast<int>(i);
        list.push_back(value);
        return static_cast<int>(list.size() - 1);
    }

    // Fragments that give no output (only characters RTF cannot carry, or
    // a picture that is missing) take no part in the tables and runs.
    bool writes(const QTextFragment &fragment) const
    {
        if (fragment.charFormat().isImageFormat())
            return !imageOf(fragment.charFormat().toImageFormat()).isNull();
        const QString text = fragment.text();
        return std::any_of(text.begin(), text.end(), [](QChar c) {
            return (c.unicode() >= 0x20 || c == QLatin1Char('\t')) && c != QChar::ObjectReplacementCharacter;
        });
    }

    QImage imageOf(const QTextImageFormat &format) const
    {
        return document_.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    }

    void collectTables()
    {
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (writes(it.fragment()))
                    runOf(it.fragment().charFormat());
    }

    Run runOf(const QTextCharFormat &format)
    {
        Run run;
        run.font = indexOf(fonts_, familyOf(format));
        double points = format.fontPointSize() > 0 ? format.fontPointSize() : document_.defaultFont().pointSizeF();
        run.halfPoints = std::max(1, static_cast<int>(std::lround((points > 0 ? points : 12) * 2)));
        if (format.foreground().style() != Qt::NoBrush)
            run.colour = 1 + indexOf(colours_, format.foreground().color().name());
        run.bold = format.fontWeight() >= QFont::DemiBold;
        run.italic = format.fontItalic();
        run.underline = format.fontUnderline();
        run.strike = format.fontStrikeOut();
        run.hidden = format.boolProperty(kHiddenProperty);
        run.protect = format.boolProperty(kProtectedProperty);
        return run;
    }

    void writeFontTable()
    {
        out_ += "{\\fonttbl";
        int charset = charsetOfCodePage(page_.number());
        for (size_t i = 0; i < fonts_.size(); ++i) {
            out_ += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fnil\\fcharset" +
                    QByteArray::number(charset) + " ";
            needSpace_ = false;
            text(fonts_[i]);
            out_ += ";}";
        }
        out_ += "}\r\n";
    }

    void writeColourTable()
    {
        out_ += "{\\colortbl ;";
        for (const QString &name : colours_) {
            QColor colour(name);
            out_ += "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green()) +
                    "\\blue" + QByteArray::number(colour.blue()) + ";";
        }
        out_ += "}\r\n";
        needSpace_ = false;
    }

    void writeBlock(const QTextBlock &block)
    {
        QTextBlockFormat format = block.blockFormat();
        word("pard");
        Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter)
            word("qc");
        else if (alignment & Qt::AlignRight)
            word("qr");
        else if (alignment & Qt::AlignJustify)
            word("qj");
        twips("li", format.leftMargin());
        twips("ri", format.rightMargin());
        twips("fi", format.textIndent());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            if (!writes(fragment))
                continue;
            QTextCharFormat charFormat = fragment.charFormat();
            changeTo(runOf(charFormat));
            if (charFormat.isImageFormat())
                picture(charFormat.toImageFormat(), fragment.length());
            else
                text(fragment.text());
        }
    }

    void twips(const char *name, double pixels)
    {
        long value = std::lround(pixels * kTwipsPerPixel);
        if (value != 0)
            word(name, static_cast<int>(value));
    }

    void changeTo(const Run &run)
    {
        auto toggle = [this](bool now, bool before, const char *on, const char *off) {
            if (now != before)
                word(now ? on : off);
        };
        if (run.font != current_.font)
            word("f", run.font);
        if (run.halfPoints != current_.halfPoints)
            word("fs", run.halfPoints);
        if (run.colour != current_.colour)
            word("cf", run.colour);
        toggle(run.bold, current_.bold, "b", "b0");
        toggle(run.italic, current_.italic, "i", "i0");
        toggle(run.underline, current_.underline, "ul", "ulnone");
        toggle(run.strike, current_.strike, "strike", "strike0");
        toggle(run.hidden, current_.hidden, "v", "v0");
        toggle(run.protect, current_.protect, "protect", "protect0");
        current_ = run;
    }

    void picture(const QTextImageFormat &format, int count)
    {
        QImage image = imageOf(format);
        QSizeF size(format.width() > 0 ? format.width() : image.width(),
                    format.height() > 0 ? format.height() : image.height());
        for (int i = 0; i < count; ++i)
            out_ += pictureGroup(image, size);
        needSpace_ = false;
    }

    void word(const char *name) { word(name, std::nullopt); }
    void word(const char *name, std::optional<int> value)
    {
        out_ += '\\';
        out_ += name;
        if (value)
            out_ += QByteArray::number(*value);
        needSpace_ = true;
    }

    void text(const QString &text)
    {
        for (QChar qc : text) {
            char16_t c = qc.unicode();
            if (c == u'\t') {
                word("tab");
            } else if (c == 0x2028) {
                word("line");
            } else if (c == u'\\' || c == u'{' || c == u'}') {
                raw(QByteArray("\\") + static_cast<char>(c));
            } else if (c < 0x20 || c == QChar::ObjectReplacementCharacter) {
                continue;
            } else if (c < 0x80) {
                raw(QByteArray(1, static_cast<char>(c)));
            } else if (int byte = page_.encode(c); byte >= 0) {
                raw("\\'" + QByteArray::number(byte, 16).rightJustified(2, '0'));
            } else {
                out_ += "\\u" + QByteArray::number(c > 32767 ? c - 65536 : c) + "?";
                needSpace_ = false;
            }
        }
    }

    void raw(const QByteArray &bytes)
    {
        if (needSpace_)
            out_ += ' ';
        needSpace_ = false;
        out_ += bytes;
    }

    const QTextDocument &document_;
    CodePage page_;
    std::vector<QString> fonts_;
    std::vector<QString> colours_;
    Run current_;
    bool needSpace_ = false;
    QByteArray out_;
};

}  // namespace

QByteArray write(const QTextDocument &document, int codePage)
{
    return Writer(document, codePage).run();
}

}  // namespace scribo::rtf

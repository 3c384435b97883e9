/*
 * Reads the GDT items from the EdGdt settings file and appends each as a marker line at the end of
 * a document. In that line the code parts are hidden and protected, the name is protected, and a
 * protected colon follows. exportItems later finds these lines by their exact itemLine text.
 */
#include "library/gdt_items.h"

#include "library/tavrolib.h"
#include "library/editor_files.h"
#include "rtf/document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace scribo {

namespace {

// Item numbers beyond this are not read: a count from the file is no
// reason to make a million calls.
constexpr int32_t kMaxItems = 1000;

void markRange(QTextDocument &document, int start, int length, bool hidden)
{
    QTextCursor range(&document);
    range.setPosition(start);
    range.setPosition(start + length, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setProperty(rtf::kProtectedProperty, true);
    if (hidden)
        format.setProperty(rtf::kHiddenProperty, true);
    range.mergeCharFormat(format);
}

}  // namespace

std::vector<GdtItem> readGdtItems()
{
    tavro::client::IniFile ini(library(), editorFileName("EdGdt"));
    const int32_t count = ini.readInt("ITEMS", "Count", 0);
    std::vector<GdtItem> items;
    // A count below 1 reads nothing, and a larger one is capped at kMaxItems. An item keeps its
    // default checked value when Check is missing.
    for (int32_t number = 1; number <= std::min(count, kMaxItems); ++number) {
        QByteArray section = "ITEM" + QByteArray::number(number);
        GdtItem item;
        item.checked = ini.readBool(section, "Check", item.checked);
        item.code = fromLibrary(ini.readText(section, "GDT").constData());
        item.name = fromLibrary(ini.readText(section, "Name").constData());
        items.push_back(item);
    }
    return items;
}

QString itemLine(const GdtItem &item)
{
    // For code "3000" and name "Patient" the line is " <[3000]Patient[3000]>".
    return QLatin1String(" <[") + item.code + QLatin1Char(']') + item.name + QLatin1Char('[') + item.code +
           QLatin1String("]>");
}

bool appendProtectedItem(QTextDocument &document, const GdtItem &item)
{
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    int from = cursor.position();
    // A non-empty last paragraph gets a new one, so each item starts its own line.
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    QTextCharFormat plain = cursor.charFormat();
    plain.clearProperty(rtf::kHiddenProperty);
    plain.clearProperty(rtf::kProtectedProperty);
    cursor.insertText(itemLine(item), plain);

    // The search starts where the document ended before this item, so an equal line earlier in the
    // text is not marked.
    QTextCursor found = document.find(itemLine(item), from, QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return false;
    int head = found.selectionStart() + 1;  // after the leading blank
    // With code "3000" and name "Patient", open, name and close are 7 each, so after the blank 7
    // characters are hidden, 7 visible and 7 hidden.
    int open = static_cast<int>(item.code.size()) + 3;   // "<[" code "]"
    int close = static_cast<int>(item.code.size()) + 3;  // "[" code "]>"
    int name = static_cast<int>(item.name.size());
    markRange(document, head, open, true);
    markRange(document, head + open, name, false);
    markRange(document, head + open + name, close, true);
    QTextCursor colon(&document);
    colon.setPosition(head + open + name + close);
    QTextCharFormat guarded = plain;
    guarded.setProperty(rtf::kProtectedProperty, true);
    colon.insertText(QStringLiteral(":"), guarded);
    return true;
}

QString exportItems(const std::vector<GdtItem> &items, const QStringList &lines)
{
    QString result;
    for (const GdtItem &item : items) {
        if (item.code.isEmpty())
            continue;
        QString line = itemLine(item);
        // Only the first line containing the marker counts. Each match is prefixed with CRLF, so a
        // non-empty result starts with one.
        auto found = std::find_if(lines.begin(), lines.end(), [&](const QString &text) { return text.contains(line); });
        if (found != lines.end())
            result += QLatin1String("\r\n") + *found;
    }
    return result;
}

}  // namespace scribo

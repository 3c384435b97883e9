/*
 * Find and Replace All over a QTextDocument: findFrom maps SearchOptions onto QTextDocument::find
 * flags, and replaceAll loops over findFrom, skipping the hits the protection helpers report.
 */
#include "library/text_search.h"

#include "library/protection.h"

namespace scribo {

QTextDocument::FindFlags SearchOptions::flags() const
{
    QTextDocument::FindFlags flags;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    return flags;
}

QTextCursor findFrom(const QTextDocument &document, const QString &text, int from, SearchOptions options)
{
    // An empty text gives no hit, so replaceAll replaces nothing.
    if (text.isEmpty())
        return {};
    return document.find(text, from, options.flags());
}

int replaceAll(QTextDocument &document, const QString &text, const QString &by, SearchOptions options)
{
    int replaced = 0;
    bool guarded = hasProtected(document);
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (QTextCursor hit = findFrom(document, text, 0, options); !hit.isNull();
         hit = findFrom(document, text, hit.selectionEnd(), options)) {
        if (guarded && touchesProtected(document, hit.selectionStart(), hit.selectionEnd()))
            continue;
        hit.insertText(by);
        ++replaced;
    }
    edit.endEditBlock();
    return replaced;
}

}  // namespace scribo

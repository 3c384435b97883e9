/*
 * Tells whether text carries the protected character property, and keeps a process-wide count of
 * live InternalChange scopes. touchesProtected() is the check before an edit: a range is blocked
 * if any fragment overlapping it is protected, and a caret only if protected text lies on both
 * sides of it.
 */
#include "library/protection.h"

#include "rtf/document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace scribo {

namespace {

// Nested InternalChange scopes add up, so on() stays true until the outermost one ends.
int internalChanges = 0;

bool protectedAt(const QTextDocument &document, int position)
{
    // Positions out of range and the document's closing paragraph end are never protected.
    if (position < 0 || position >= document.characterCount() - 1)
        return false;
    QTextBlock block = document.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        QTextFragment fragment = it.fragment();
        if (fragment.contains(position))
            return fragment.charFormat().boolProperty(rtf::kProtectedProperty);
    }
    return false;
}

}  // namespace

InternalChange::InternalChange()
{
    ++internalChanges;
}

InternalChange::~InternalChange()
{
    --internalChanges;
}

bool InternalChange::on()
{
    return internalChanges > 0;
}

bool touchesProtected(const QTextDocument &document, int start, int end)
{
    // A caret at 5 checks characters 4 and 5, so typing at the edge of a protected run is allowed.
    if (start == end)
        return protectedAt(document, start - 1) && protectedAt(document, start);
    QTextBlock block = document.findBlock(start);
    for (; block.isValid() && block.position() < end; block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            // Checks overlap with [start, end): a fragment at 10 of length 3 touches a range
            // starting at 12 but not one ending at 10.
            bool overlaps = fragment.position() < end && fragment.position() + fragment.length() > start;
            if (overlaps && fragment.charFormat().boolProperty(rtf::kProtectedProperty))
                return true;
        }
    return false;
}

bool hasProtected(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().boolProperty(rtf::kProtectedProperty))
                return true;
    return false;
}

QString protectedText(const QTextDocument &document)
{
    QString runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().boolProperty(rtf::kProtectedProperty))
                runs += it.fragment().text() + QChar(0);
    return runs;
}

void clearProtection(QTextCharFormat &format)
{
    format.clearProperty(rtf::kProtectedProperty);
    format.clearProperty(rtf::kHiddenProperty);
}

}  // namespace scribo

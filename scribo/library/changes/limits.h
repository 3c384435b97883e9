// The text limits of an editor (SetEditor): characters per line and lines,
// and the tests that change detection and typing make against them.
#pragma once

#include <QLocale>
#include <QStringList>

#include <cstdint>

namespace scribo::changes {

struct Limits {
    int32_t maxChars = 0;  // per line; negative: a hard limit of its magnitude
    int32_t maxLines = 0;  // not negative; 0 no limit

    int32_t charsMagnitude() const;
    // lines * (|chars| + 2) + 2 when both are positive, else 0 (no maximum).
    int64_t maxLength() const;
    // lParam of WP_SETEDITOR.
    int32_t setEditorParam() const;
    // The characters a line may hold while typing (hard limit only; 0 none):
    // 14 more in an item line (one holding "<[").
    int32_t lineLimit(const QString &line) const;
    // True when text of `length` characters (line breaks counted as two)
    // in the visual `lines` is too long or has too many lines.
    bool exceeded(int64_t length, const QStringList &lines) const;
};

// The too-many-lines message: "#" replaced by the limit (written as
// `locale` writes numbers), or the limit appended when there is no "#", then
// six blanks.
QString limitWarning(const QString &text, int32_t maxLines, const QLocale &locale = QLocale::c());

}  // namespace scribo::changes

// The RTF reader: one pass over the bytes with an explicit stack of group
// states, text collected into runs and inserted through one QTextCursor;
// the text of a table's cells goes to a document of its own until the
// table is complete (rtf/table.h).
#include "rtf/codepage.h"
#include "rtf/document.h"
#include "rtf/picture.h"
#include "rtf/table.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextOption>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace scribo::rtf {

namespace {

// Deeper groups are counted, not stacked: they share the state of the
// deepest stacked one.
constexpr size_t kMaxDepth = 1024;

// Shape: a shape's instance (\shpinst), whose only text is the picture of
// its "pib" property; ShapeName: the name of a shape property (\sn).
enum class Destination { Text, Skip, FontTable, ColourTable, Picture, Shape, ShapeName };

enum class Vertical { Normal, Super, Sub };

// At most this many tab stops per paragraph; further \tx are ignored.
constexpr qsizetype kMaxTabs = 64;

// The formatting state of one group: a '{' pushes a copy onto stack_ and the matching '}' restores
// it, so every change made inside a group ends with that group. The character fields feed
// characterFormat and the paragraph fields feed blockFormat.
struct State {
    Destination destination = Destination::Text;
    // -1 means no \f was given in this group; currentFont then falls back to defaultFont_ (\deff).
    int font = -1;
    bool bold = false, italic = false, underline = false, strike = false, hidden = false, protect = false;
    // An index into colours_; 0 is left unset by characterFormat and keeps the default text
    // colour.
    int colour = 0;
    // Half points as \fs gives them: the default 24 is a 12 point font.
    int halfPoints = 24;
    Vertical vertical = Vertical::Normal;
    int unicodeSkip = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
    // In twips, as the RTF gives them; blockFormat converts them and also stores them unchanged.
    int leftIndent = 0, rightIndent = 0, firstIndent = 0;
    bool pageBreakBefore = false;  // \pagebb
    QList<QTextOption::Tab> tabs;
    QString leaders;  // one per tab (rtf/document.h)
    QTextOption::TabType tabType = QTextOption::LeftTab;  // of the next \tx
    QChar leader = QLatin1Char(' ');                     // of the next \tx
    bool inTable = false;  // \intbl
    const char *groupStart = nullptr;  // the group's '{'
    bool keeping = false;              // the group is kept verbatim
};

// One entry of the font table. nameBytes collect the raw name until commitFont decodes it, in the
// \cpg code page when one is given, else in the page derived from the charset.
struct Font {
    QByteArray nameBytes;
    QString name;
    // Used when the entry has no \fcharset; codePageOfCharset turns it, together with the
    // document's ANSI code page, into a code page.
    int charset = 1;
    int codePage = 0;  // \cpg, 0 when not given
};

// Groups whose content is never text of the document; among them the
// defaults of character and paragraph formats (defchp, defpap), which the
// writer's own formats assume to be the plain ones.
constexpr std::string_view kSkippedDestinations[] = {
    "fldinst", "stylesheet", "info", "footnote", "annotation", "listtable", "listoverridetable", "revtbl",
    "rsidtbl", "xmlnstbl", "pntext", "pntxta", "pntxtb", "objdata", "nonshppict", "themedata",
    "colorschememapping", "latentstyles", "datastore", "generator", "filetbl", "mmathPr", "fchars", "lchars",
    "pgdsctbl", "bkmkstart", "bkmkend", "template", "docvar", "comment", "title", "author", "operator",
    "nonesttables", "defchp", "defpap",
};

// Groups whose content the editor cannot show and the writer writes back.
constexpr std::string_view kKeptDestinations[] = {
    "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
};

// Tab leaders and their characters in kTabLeadersProperty.
struct Leader {
    std::string_view word;
    char16_t character;
};
// Each \tl... word sets State::leader to its character for the next \tx; a space stands for no
// leader.
constexpr Leader kLeaders[] = {
    {"tldot", u'.'}, {"tlmdot", u'm'}, {"tlhyph", u'-'}, {"tlul", u'_'}, {"tlth", u't'}, {"tleq", u'='},
};

// Symbols written as control words.
struct Symbol {
    std::string_view word;
    char16_t character;
};
// Looked up last in controlWord, after every other kind of word. \tab and \nestcell become a tab
// character, and \line becomes U+2028, which QTextDocument shows as a line break within the
// paragraph.
constexpr Symbol kSymbols[] = {
    {"lquote", 0x2018}, {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
    {"bullet", 0x2022}, {"endash", 0x2013},  {"emdash", 0x2014},    {"emspace", 0x2003},
    {"enspace", 0x2002}, {"qmspace", 0x2005}, {"tab", u'\t'},         {"line", 0x2028},
    {"nestcell", u'\t'},
};

// Clamps a 64-bit value into int's range before it is narrowed, so 1 << 40 becomes INT_MAX rather
// than wrapping around.
int saturate(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Reads one RTF byte array into a QTextDocument in a single call to run. It is built per read, and
// its state lives only for that call.
class Reader {
public:
    // in_ and end_ point into `bytes`, so the array must stay alive and unchanged until run
    // returns; cursor_ starts on the target document.
    Reader(const QByteArray &bytes, QTextDocument &document, int ansiCodePage)
        : in_(bytes.constData()), end_(in_ + bytes.size()), document_(document), cursor_(&document),
          ansiCodePage_(ansiCodePage)
    {
    }

    void run()
    {
        // The loop stops at the end of the bytes or when the outermost group closes; anything
        // after that closing brace is ignored.
        while (in_ < end_ && !finished_) {
            char c = *in_;
            if (c == '{') {
                ++in_;
                openGroup();
            } else if (c == '}') {
                ++in_;
                closeGroup();
            } else if (c == '\\') {
                ++in_;
                controlSequence();
            } else if (c == '\r' || c == '\n') {
                ++in_;
            } else {
                plainBytes();
            }
        }
        // Pending text goes out first and an unfinished picture next, while a table may still be
        // open, so both land in its cells. closeTable then writes the table and moves cursor_ back
        // to the document before lastParagraph formats the final block.
        flush();
        finishPicture();
        closeTable();
        lastParagraph();
        // Stored as one user resource named by kKeptGroupsResource, which holds the raw bytes of
        // every kept group in the order they appeared.
        if (!kept_.isEmpty())
            document_.addResource(QTextDocument::UserResource, QUrl(QString::fromLatin1(kKeptGroupsResource)), kept_);
    }

private:
    // ---- groups ----

    void openGroup()
    {
        flushBytes();
        skip_ = 0;
        starred_ = false;
        groupOpened_ = true;
        // Past kMaxDepth, groups are only counted. closeGroup takes them off the count before
        // touching the stack, so deeper groups share, and may change, the deepest stacked state.
        // For example, with 1024 states stacked, one more '{' only makes overflow_ 1.
        if (stack_.size() >= kMaxDepth) {
            ++overflow_;
            return;
        }
        stack_.push_back(state_);
        // in_ has already passed the '{', so in_ - 1 is the brace itself; only the new group's
        // state gets this pointer.
        state_.groupStart = in_ - 1;
    }

    void closeGroup()
    {
        flushBytes();
        skip_ = 0;
        starred_ = false;
        groupOpened_ = false;
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        // The outermost group ends the document; its state stays for the last paragraph.
        if (stack_.size() <= 1) {
            finished_ = true;
            return;
        }
        // outer is the state from before this group opened. Each step below runs only when this
        // group is the outermost one of its kind: a font entry without ';' is committed, a picture
        // ends only when its whole \pict group closes even if inner groups closed first, and only
        // the outermost kept group is copied, because any nested kept group lies inside its bytes.
        const State &outer = stack_.back();
        if (state_.destination == Destination::FontTable)
            commitFont();
        if (state_.destination == Destination::Picture && outer.destination != Destination::Picture)
            finishPicture();
        if (state_.keeping && !outer.keeping)
            keepGroup();
        state_ = outer;
        stack_.pop_back();
        // The restored state may have other character formatting, so the next text must start a
        // new run.
        formatChanged_ = true;
    }

    // ---- control words and symbols ----

    void controlSequence()
    {
        // A backslash at the very end of the bytes is dropped.
        if (in_ >= end_)
            return;
        char c = *in_;
        // A non-letter after the backslash is a control symbol made of that one character.
        if (!isLetter(c)) {
            ++in_;
            controlSymbol(c);
            return;
        }
        const char *wordStart = in_;
        while (in_ < end_ && isLetter(*in_))
            ++in_;
        // The view holds at most 32 letters, but the rest of a longer word has still been consumed
        // by the loop above.
        std::string_view word(wordStart, static_cast<size_t>(std::min<ptrdiff_t>(in_ - wordStart, 32)));
        std::optional<int> parameter = number();
        // One space after a word only delimits it and is not text: "\b bold" sets bold, then reads
        // "bold".
        if (in_ < end_ && *in_ == ' ')
            ++in_;
        controlWord(word, parameter);
    }

    std::optional<int> number()
    {
        // A '-' counts as a sign only when a digit follows; otherwise the word has no parameter
        // and the '-' stays as text.
        bool negative = in_ < end_ && *in_ == '-' && in_ + 1 < end_ && isDigit(in_[1]);
        if (negative)
            ++in_;
        if (in_ >= end_ || !isDigit(*in_))
            return std::nullopt;
        long long value = 0;
        while (in_ < end_ && isDigit(*in_)) {
            // The value is capped at 2^40 while digits accumulate, so a long run of digits cannot
            // overflow long long; saturate then clamps it to int, making "\fs99999999999" INT_MAX.
            value = std::min(value * 10 + (*in_ - '0'), 1LL << 40);
            ++in_;
        }
        return saturate(negative ? -value : value);
    }

    void controlSymbol(char c)
    {
        // Only \* keeps groupOpened_, so in "{\*\foo" the word foo still counts as the first one
        // in its group.
        if (c != '*')
            groupOpened_ = false;
        switch (c) {
        case '\'': hexByte(); return;
        case '*': starred_ = true; return;
        case '\\':
        case '{':
        // Escaped braces and backslashes are literal text and pass through the code page like any
        // other byte.
        case '}': byteText(QByteArray(1, c)); return;
        // A non-breaking space, a soft hyphen and a non-breaking hyphen.
        case '~': symbol(0x00A0); return;
        case '-': symbol(0x00AD); return;
        case '_': symbol(0x2011); return;
        case '\r':
        // A backslash before a line end is read as \par.
        case '\n': word("par"); return;
        default: return;
        }
    }

    void hexByte()
    {
        // Both characters after \' must be hex digits. On failure only a valid first digit is
        // consumed: "\'4z" consumes the '4' and leaves 'z' as text, while "\'z4" consumes nothing.
        int high = in_ < end_ ? hexValue(*in_) : -1;
        int low = in_ + 1 < end_ ? hexValue(in_[1]) : -1;
        if (high < 0 || low < 0) {
            in_ += high < 0 ? 0 : 1;
            return;
        }
        in_ += 2;
        byteText(QByteArray(1, static_cast<char>(high * 16 + low)));
    }

    void word(std::string_view name) { controlWord(name, std::nullopt); }

    void controlWord(std::string_view word, std::optional<int> parameter)
    {
        // \* applies only to the word directly after it.
        bool starred = starred_;
        starred_ = false;
        // Records whether this word opened its group, which skipOrKeep needs, before the flag is
        // cleared for the words after it.
        firstInGroup_ = groupOpened_;
        groupOpened_ = false;
        if (word != "u" && word != "bin")
            skip_ = 0;
        // A word without a parameter counts as 1; characterWord also gets hasValue so that \b and
        // \b1 both mean on.
        int value = parameter.value_or(1);
        // \bin consumes its raw bytes in every destination, skipped ones included, because those
        // bytes may contain braces or backslashes that must not be parsed. A missing or negative
        // count reads nothing.
        if (word == "bin") {
            binary(std::max(0, parameter.value_or(0)));
            return;
        }
        // Inside a skipped group nothing else is looked at, and a word that opened a destination
        // is done here.
        if (state_.destination == Destination::Skip || destinationWord(word))
            return;
        // A starred destination that is not known above is one this reader cannot show: it is
        // skipped, or kept for writing back.
        if (starred) {
            skipOrKeep();
            return;
        }
        // In the tables too, \u has a fallback to skip.
        if (word == "u" || word == "uc") {
            documentWord(word, value);
            return;
        }
        // Only the Text destination reaches the formatting words below; shape groups take no words
        // at all.
        switch (state_.destination) {
        case Destination::Skip: return;
        case Destination::FontTable: fontTableWord(word, value); return;
        case Destination::ColourTable: colourTableWord(word, value); return;
        case Destination::Picture: pictureWord(word, value, parameter.has_value()); return;
        case Destination::Shape:
        case Destination::ShapeName: return;
        case Destination::Text: break;
        }
        // The first kind of word that claims the word wins; an unknown word matches nothing and is
        // ignored.
        if (documentWord(word, value) || characterWord(word, value, parameter.has_value()) ||
            paragraphWord(word, value) || tableWord(word, value))
            return;
        for (const Symbol &entry : kSymbols)
            if (entry.word == word) {
                symbol(entry.character);
                return;
            }
    }

    // Words that open a destination; the tables and pictures only from text.
    bool destinationWord(std::string_view word)
    {
        bool inText = state_.destination == Destination::Text;
        bool inShape = state_.destination == Destination::Shape;
        // \shppict only wraps a \pict; its group stays Text, so the \pict inside it starts a
        // picture.
        if (word == "shppict")
            return inText;
        if (word == "shp" || word == "sv")
            return shapeWord(word, inText, inShape);
        if (word == "fonttbl" && inText)
            state_.destination = Destination::FontTable;
        else if (word == "colortbl" && inText)
            state_.destination = Destination::ColourTable;
        else if (word == "pict" && (inText || (inShape && shapeProperty_.trimmed() == "pib")))
            startPicture();
        else if (word == "shpinst" || word == "shprslt" || word == "sn" || word == "sp" || (word == "pict" && inShape))
            return shapeWord(word, inText, inShape);
        else if (std::find(std::begin(kKeptDestinations), std::end(kKeptDestinations), word) !=
                 std::end(kKeptDestinations))
            skipOrKeep();
        else if (std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word) !=
                 std::end(kSkippedDestinations))
            state_.destination = Destination::Skip;
        else
            return false;
        // True tells controlWord that the word is handled.
        return true;
    }

    // A destination the editor cannot show: kept when it is a group of the
    // text that it opens (and there is room), else skipped.
    void skipOrKeep()
    {
        // A group is kept only when all of these hold. It was opened from text. This word is its
        // first, so its bytes from '{' belong to the destination. No groups are merely counted, so
        // closeGroup will see it close. It is not the document's own group. Its '{' is known, and
        // it is not already inside a kept group. For example "{\header x}" is kept, while "{\b
        // \header x}" is only skipped.
        bool keep = state_.destination == Destination::Text && firstInGroup_ && overflow_ == 0 &&
                    stack_.size() > 1 && state_.groupStart && !state_.keeping;
        // A kept group is still a skipped one, so its content adds nothing to the document;
        // closeGroup copies its bytes instead.
        state_.destination = Destination::Skip;
        state_.keeping = keep;
    }

    void keepGroup()
    {
        // in_ is already past the closing '}', so the copy runs from '{' through '}'. A group that
        // does not fit within kMaxKeptBytes is left out whole rather than cut short.
        qsizetype length = in_ - state_.groupStart;
        if (kept_.size() + length <= kMaxKeptBytes)
            kept_.append(state_.groupStart, length);
    }

    // ---- shapes ----

    // A shape (\shp) shows the picture of its instance's "pib" property;
    // its result (\shprslt), which holds the same picture for readers that
    // know no shapes, only when the instance gave none. Shape properties
    // other than the picture are skipped.
    bool shapeWord(std::string_view word, bool inText, bool inShape)
    {
        // \shp counts only in text, where it starts a new shape that has shown no picture yet.
        if (word == "shp") {
            if (inText)
                shapePicture_ = false;
            return inText;
        }
        // The property value's group stays in the Shape destination, so its text is dropped while
        // a \pict inside it can still match "pib".
        if (word == "sv")
            return inShape;
        if (word == "shpinst" && inText)
            state_.destination = Destination::Shape;
        else if (word == "shprslt" && inText && shapePicture_)
            state_.destination = Destination::Skip;
        else if (word == "sn" && inShape) {
            // The text of this group collects into shapeProperty_ through byteText.
            state_.destination = Destination::ShapeName;
            shapeProperty_.clear();
        } else if (word == "sp" && inShape)
            shapeProperty_.clear();
        else if (word == "pict" && inShape)
            state_.destination = Destination::Skip;
        else
            return inText && word == "shprslt";
        return true;
    }

    bool documentWord(std::string_view word, int value)
    {
        // Code page changes affect only bytes decoded and font names committed after them.
        if (word == "ansicpg")
            ansiCodePage_ = value;
        else if (word == "mac")
            ansiCodePage_ = 10000;
        else if (word == "pc")
            ansiCodePage_ = 437;
        else if (word == "pca")
            ansiCodePage_ = 850;
        else if (word == "deff")
            defaultFont_ = value;
        else if (word == "uc")
            state_.unicodeSkip = std::clamp(value, 0, 1 << 20);
        else if (word == "u")
            unicode(value);
        else
            return false;
        return true;
    }

    bool characterWord(std::string_view word, int value, bool hasValue)
    {
        // Turned on by a bare word or a nonzero parameter: \b and \b1 turn bold on, \b0 turns it
        // off.
        bool on = !hasValue || value != 0;
        if (word == "b")
            state_.bold = on;
        else if (word == "i")
            state_.italic = on;
        else if (word == "ul" || word == "uld" || word == "uldb" || word == "uldash" || word == "ulw" ||
                 word == "ulth" || word == "ulwave")
            state_.underline = on;
        else if (word == "ulnone")
            state_.underline = false;
        else if (word == "strike")
            state_.strike = on;
        else if (word == "v")
            state_.hidden = on;
        else if (word == "protect")
            state_.protect = on;
        else if (word == "super")
            state_.vertical = Vertical::Super;
        else if (word == "sub")
            state_.vertical = Vertical::Sub;
        else if (word == "nosupersub")
            state_.vertical = Vertical::Normal;
        else if (word == "up" || word == "dn") {
            // Raised or lowered by half-points: shown as super- or subscript.
            Vertical moved = word == "up" ? Vertical::Super : Vertical::Sub;
            state_.vertical = !hasValue || value > 0 ? moved : Vertical::Normal;
        }
        else if (word == "cf") {
            // Only indexes that the colour table has are taken, which lets characterFormat index
            // colours_ directly; \cf0 returns to the default colour.
            if (value >= 0 && static_cast<size_t>(value) < colours_.size())
                state_.colour = value;
        } else if (word == "fs") {
            // Zero and negative sizes are ignored; larger sizes are capped at 3276 half points.
            if (value > 0)
                state_.halfPoints = std::min(value, 3276);
        } else if (word == "f") {
            // An unknown font number keeps the current font.
            if (fonts_.count(value))
                state_.font = value;
        } else if (word == "plain")
            resetCharacter();
        else
            return false;
        // Every word that matched marks the format as changed, even when the value stays the same,
        // so the next text starts a new run.
        formatChanged_ = true;
        return true;
    }

    // \plain: the character properties as they start, the others kept.
    void resetCharacter()
    {
        // A default State supplies the starting value of each character field. The font becomes
        // \deff when the table has it, else -1, which currentFont maps to defaultFont_ as well.
        const State fresh;
        state_.font = fonts_.count(defaultFont_) ? defaultFont_ : -1;
        state_.bold = fresh.bold;
        state_.italic = fresh.italic;
        state_.underline = fresh.underline;
        state_.strike = fresh.strike;
        state_.hidden = fresh.hidden;
        state_.protect = fresh.protect;
        state_.colour = fresh.colour;
        state_.halfPoints = fresh.halfPoints;
        state_.vertical = fresh.vertical;
    }

    bool paragraphWord(std::string_view word, int value)
    {
        // A section break and the end of a nested row both end a paragraph and nothing more.
        if (word == "par" || word == "nestrow" || word == "sect")
            paragraph();
        else if (word == "page")
            pageBreak();
        else if (word == "pard") {
            // Besides resetting the paragraph format, \pard leaves the table, so table text needs
            // \intbl again after it.
            const State fresh;
            state_.alignment = fresh.alignment;
            state_.leftIndent = state_.rightIndent = state_.firstIndent = 0;
            state_.pageBreakBefore = false;
            state_.tabs.clear();
            state_.leaders.clear();
            state_.tabType = fresh.tabType;
            state_.leader = fresh.leader;
            state_.inTable = false;
        } else if (word == "pagebb")
            state_.pageBreakBefore = value != 0;
        else if (word == "ql")
            state_.alignment = Qt::AlignLeft;
        else if (word == "qc")
            state_.alignment = Qt::AlignHCenter;
        else if (word == "qr")
            state_.alignment = Qt::AlignRight;
        else if (word == "qj")
            state_.alignment = Qt::AlignJustify;
        else if (word == "li")
            state_.leftIndent = value;
        else if (word == "ri")
            state_.rightIndent = value;
        else if (word == "fi")
            state_.firstIndent = value;
        else
            return tabWord(word, value);
        return true;
    }

    // A tab stop is its kind and leader, then its position (\tx); a bar
    // tab (\tb) is not shown and not kept.
    bool tabWord(std::string_view word, int value)
    {
        if (word == "tx") {
            if (state_.tabs.size() < kMaxTabs) {
                // Only a decimal tab gets a delimiter, '.'.
                QChar delimiter = state_.tabType == QTextOption::DelimiterTab ? QLatin1Char('.') : QChar();
                // The position is converted from twips. The leader is appended at the same time,
                // so leaders[i] always belongs to tabs[i].
                state_.tabs.append(QTextOption::Tab(value / kTwipsPerPixel, state_.tabType, delimiter));
                state_.leaders.append(state_.leader);
            }
        } else if (word == "tqr" || word == "tqc" || word == "tqdec") {
            state_.tabType = word == "tqr"   ? QTextOption::RightTab
                             : word == "tqc" ? QTextOption::CenterTab
                                             : QTextOption::DelimiterTab;
            // Kind and leader words return early so that they carry over to the next \tx.
            return true;
        } else if (word != "tb") {
            for (const Leader &entry : kLeaders)
                if (entry.word == word) {
                    state_.leader = QChar(entry.character);
                    return true;
                }
            return false;
        }
        // After each \tx or \tb the kind and leader go back to left and none, so every stop needs
        // its own words: "\tqr\tldot\tx2880\tx5760" gives a right-aligned dotted stop, then a
        // plain left stop.
        state_.tabType = QTextOption::LeftTab;
        state_.leader = QLatin1Char(' ');
        return true;
    }

    // \page: the text after it begins a page. It ends a paragraph that has
    // text; an empty one (after \par) begins the page itself. Not in tables.
    void pageBreak()
    {
        if (state_.inTable)
            return;
        // Pending text is placed first so the block length below counts it. "text\page" ends the
        // paragraph and the next one begins the page. After "\par\page" the empty block is left,
        // and it takes the page break when its format is set.
        flush();
        placeText();
        if (cursor_.block().length() > 1)
            paragraph();
        pageBreak_ = true;
    }

    // ---- tables ----

    // Row and cell definitions, \intbl, \cell and \row. Nested tables
    // (\itap above 1) stay text of their cell: \nestcell a tab, \nestrow a
    // paragraph.
    bool tableWord(std::string_view word, int value)
    {
        // Any \itap above 0, nested levels included, puts the paragraph in the table; \itap0 takes
        // it out.
        if (word == "intbl")
            state_.inTable = true;
        else if (word == "itap")
            state_.inTable = value > 0;
        else if (word == "cell")
            cell();
        else if (word == "row")
            row();
        else if (word == "trowd") {
            // A new row definition. border_ is cleared, so border words that come before any side
            // word fall to ignoredBorder_.
            rowDefinition_ = RowDefinition{};
            cellDefinition_ = CellDefinition{};
            border_ = nullptr;
        } else if (word == "trleft")
            rowDefinition_.left = value;
        else if (word == "trgaph")
            rowDefinition_.gap = value;
        else if (word == "trhdr")
            rowDefinition_.header = true;
        else if (word == "cellx")
            cellBoundary(value);
        else if (word == "clmgf")
            cellDefinition_.mergeFirst = true;
        else if (word == "clmrg")
            cellDefinition_.merged = true;
        else if (word == "clvmgf")
            cellDefinition_.verticalFirst = true;
        else if (word == "clvmrg")
            cellDefinition_.verticallyMerged = true;
        else if (word == "clcbpat")
            cellDefinition_.shading = colour(value);
        else
            return borderWord(word, value);
        return true;
    }

    // Cell and row borders; the borders of paragraphs are read and left out.
    bool borderWord(std::string_view word, int value)
    {
        constexpr std::string_view kCellSides[] = {"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr"};
        constexpr std::string_view kRowSides[] = {"trbrdrt", "trbrdrl", "trbrdrb", "trbrdrr", "trbrdrh", "trbrdrv"};
        constexpr std::string_view kOtherSides[] = {"brdrt", "brdrl", "brdrb", "brdrr", "brdrbox", "brdrbar"};
        // The index into each array is also the index into the definition's borders.
        for (size_t side = 0; side < 4; ++side)
            if (word == kCellSides[side]) {
                // Each side word resets its border, so the style, width and colour words after it
                // describe only that side.
                border_ = &cellDefinition_.borders[side];
                *border_ = CellBorder{};
                return true;
            }
        for (size_t side = 0; side < 6; ++side)
            if (word == kRowSides[side]) {
                border_ = &rowDefinition_.borders[side];
                *border_ = CellBorder{};
                return true;
            }
        if (std::find(std::begin(kOtherSides), std::end(kOtherSides), word) != std::end(kOtherSides)) {
            // Paragraph border sides point border_ at ignoredBorder_, so their style words are
            // read and dropped.
            border_ = &ignoredBorder_;
            return true;
        }
        // Without a side word, the style words also go to ignoredBorder_.
        CellBorder &border = border_ ? *border_ : ignoredBorder_;
        if (word == "brdrs" || word == "brdrth" || word == "brdrsh" || word == "brdrhair")
            border.style = QTextFrameFormat::BorderStyle_Solid;
        else if (word == "brdrdb")
            border.style = QTextFrameFormat::BorderStyle_Double;
        else if (word == "brdrdot")
            border.style = QTextFrameFormat::BorderStyle_Dotted;
        else if (word == "brdrdash" || word == "brdrdashsm")
            border.style = QTextFrameFormat::BorderStyle_Dashed;
        else if (word == "brdrnone" || word == "brdrnil")
            border.style = QTextFrameFormat::BorderStyle_None;
        else if (word == "brdrw")
            border.width = std::clamp(value, 0, 1440);
        else if (word == "brdrcf")
            border.colour = colour(value);
        else
            return false;
        return true;
    }

    std::optional<QColor> colour(int index) const
    {
        // Index 0 and indexes out of range give no colour; entries defined without components are
        // empty too.
        if (index <= 0 || static_cast<size_t>(index) >= colours_.size())
            return std::nullopt;
        return colours_[static_cast<size_t>(index)];
    }

    void cellBoundary(int right)
    {
        // \cellx ends one cell's definition at its right edge. Definitions past kMaxCells are
        // dropped, and the next cell starts with a fresh definition and no current border.
        cellDefinition_.right = right;
        if (rowDefinition_.cells.size() < kMaxCells)
            rowDefinition_.cells.push_back(cellDefinition_);
        cellDefinition_ = CellDefinition{};
        border_ = nullptr;
    }

    // \cell: the text so far is the current cell's.
    void cell()
    {
        // \cell puts the paragraph in the table even without \intbl, and pending text is flushed
        // so it lands in this cell before the cell's end is recorded.
        state_.inTable = true;
        flush();
        openTable();
        endCell();
    }

    // The text since the last cell is a cell of the row; a row that is full
    // takes it into its last cell.
    void endCell()
    {
        // A cell is the range from cellStart_ to the cursor in cells_, and each cell is closed
        // with a new block. For example, with cellStart_ 0, "ab" gives the range {0, 2} and the
        // next cell starts at 3. Once a row has kMaxCells cells, its last cell's range grows over
        // any further text.
        cursor_.setBlockFormat(blockFormat());
        if (rowCells_.size() >= kMaxCells)
            rowCells_.back().end = cursor_.position();
        else
            rowCells_.push_back({cellStart_, cursor_.position()});
        cursor_.insertBlock(blockFormat(), format_);
        cellStart_ = cursor_.position();
    }

    // \row: the row ends with the definition it has now; text after it is
    // no more in the table unless marked so again.
    void row()
    {
        // The row is ended inside the table; afterwards the paragraph is out of it, so text
        // without \intbl closes the table.
        state_.inTable = true;
        flush();
        openTable();
        endRow();
        state_.inTable = false;
    }

    // Text after the last \cell is a cell of its own.
    void endRow()
    {
        // Text after the last \cell becomes a cell of its own.
        if (cursor_.position() > cellStart_)
            endCell();
        // A row with neither cell text nor cell definitions is dropped.
        if (rowCells_.empty() && rowDefinition_.cells.empty())
            return;
        // At kMaxRows the rows so far are written out as a table of their own, and the rows that
        // follow start another one.
        if (rows_.size() >= kMaxRows)
            insertRows();
        // Moved out, then cleared, so rowCells_ is an empty vector again.
        rows_.push_back({rowDefinition_, std::move(rowCells_)});
        rowCells_.clear();
    }

    // Text goes into the table's cells while the paragraph is in a table,
    // else into the document, after the table that is complete then.
    void placeText()
    {
        if (state_.inTable)
            openTable();
        else
            closeTable();
    }

    void openTable()
    {
        // Already open: the table keeps its cell document.
        if (cells_)
            return;
        // A fresh cell document for each table, without undo because it is temporary. Every insert
        // goes to it through cursor_ until closeTable moves the cursor back.
        cells_ = std::make_unique<QTextDocument>();
        cells_->setUndoRedoEnabled(false);
        cursor_ = QTextCursor(cells_.get());
        cellStart_ = 0;
    }

    void closeTable()
    {
        if (!cells_)
            return;
        // A row that its text began but no \row ended.
        if (cursor_.position() > cellStart_ || !rowCells_.empty())
            endRow();
        cursor_ = insertRows();
        // Freed only after insertRows, which reads the cell text from it.
        cells_.reset();
    }

    // The rows so far as a table at the end of the document; the cursor
    // after it.
    QTextCursor insertRows()
    {
        // Tables are always added at the end of the main document.
        QTextCursor into(&document_);
        into.movePosition(QTextCursor::End);
        if (rows_.empty())
            return into;
        // The empty paragraph that the last \par began is the table's place,
        // unless it is the document's first or follows a table.
        QTextBlock before = into.block().previous();
        // A table that begins the document: the paragraph the text engine
        // keeps before it is no paragraph of the RTF.
        bool leading = into.block().length() == 1 && !before.isValid();
        // An empty last block after a non-table paragraph is removed by deleting its separator, so
        // no blank paragraph stands between the text and the table.
        if (into.block().length() == 1 && before.isValid() && !QTextCursor(before).currentTable())
            into.deletePreviousChar();
        insertTable(into, rows_, *cells_);
        rows_.clear();
        // The mark goes on the document's first block, which is the paragraph kept before the
        // table.
        if (leading) {
            QTextBlockFormat place;
            place.setProperty(kLeadingPlaceProperty, true);
            QTextCursor(document_.begin()).mergeBlockFormat(place);
        }
        return into;
    }

    // ---- tables of the header ----

    void fontTableWord(std::string_view word, int value)
    {
        // A new entry starts; a previous entry without a ';' is committed first.
        if (word == "f") {
            commitFont();
            tableFont_ = value;
            fontEntry_ = Font{};
        } else if (word == "fcharset")
            fontEntry_.charset = value;
        else if (word == "cpg")
            fontEntry_.codePage = value;
    }

    void fontTableBytes(const QByteArray &bytes)
    {
        // Bytes before any \f are ignored. Each ';' ends the entry, and names are limited to 256
        // bytes.
        if (!tableFont_)
            return;
        for (char c : bytes) {
            if (c == ';') {
                commitFont();
                continue;
            }
            if (fontEntry_.nameBytes.size() < 256)
                fontEntry_.nameBytes.append(c);
        }
    }

    void commitFont()
    {
        if (!tableFont_)
            return;
        // Decoded with \cpg when given, else with the charset and the ANSI code page as known at
        // this point. Control characters are removed and spaces trimmed. A repeated font number
        // replaces the earlier entry, and after tableFont_ is reset a second ';' or the closing
        // brace commits nothing.
        int page = fontEntry_.codePage ? fontEntry_.codePage : codePageOfCharset(fontEntry_.charset, ansiCodePage_);
        fontEntry_.name = codePage(page).decode(fontEntry_.nameBytes);
        fontEntry_.name.removeIf([](QChar c) { return c.unicode() < 0x20; });
        fontEntry_.name = fontEntry_.name.trimmed();
        fonts_[*tableFont_] = fontEntry_;
        tableFont_.reset();
    }

    void colourTableWord(std::string_view word, int value)
    {
        // Components are clamped to 0..255.
        int component = std::clamp(value, 0, 255);
        if (word == "red")
            colourEntry_.setRed(component);
        else if (word == "green")
            colourEntry_.setGreen(component);
        else if (word == "blue")
            colourEntry_.setBlue(component);
        else
            return;
        colourGiven_ = true;
    }

    void colourTableBytes(const QByteArray &bytes)
    {
        // Each ';' closes one entry, and an entry without component words stays empty.
        // "{\colortbl;\red255\green0\blue0;}" gives colours_[0] empty and colours_[1] red. The
        // table holds at most 65536 entries.
        for (char c : bytes) {
            if (c != ';')
                continue;
            if (colours_.size() < 65536)
                colours_.push_back(colourGiven_ ? std::optional<QColor>(colourEntry_) : std::nullopt);
            colourEntry_ = QColor(0, 0, 0);
            colourGiven_ = false;
        }
    }

    // ---- pictures ----

    void startPicture()
    {
        // A picture still open is finished first, and the current group becomes the picture's.
        finishPicture();
        state_.destination = Destination::Picture;
        picture_ = Picture{};
        pictureOpen_ = true;
    }

    void pictureWord(std::string_view word, int value, bool hasValue)
    {
        if (word == "pngblip")
            picture_.kind = Picture::Kind::Png;
        else if (word == "jpegblip")
            picture_.kind = Picture::Kind::Jpeg;
        else if (word == "dibitmap")
            picture_.kind = Picture::Kind::Dib;
        else if (word == "wmetafile" || word == "emfblip" || word == "macpict" || word == "wbitmap")
            picture_.kind = Picture::Kind::Unknown;
        else if (word == "picwgoal" && hasValue)
            picture_.widthTwips = value;
        else if (word == "pichgoal" && hasValue)
            picture_.heightTwips = value;
        else if (word == "picscalex" && hasValue)
            picture_.scaleX = value;
        else if (word == "picscaley" && hasValue)
            picture_.scaleY = value;
    }

    void pictureBytes(const QByteArray &bytes)
    {
        // Hex digits are paired and everything else, such as line breaks, is skipped. A half pair
        // waits in highNibble_ across calls, so "8" followed by "9" in the next chunk gives the
        // byte 0x89.
        for (char c : bytes) {
            int nibble = hexValue(c);
            if (nibble < 0)
                continue;
            if (highNibble_ < 0) {
                highNibble_ = nibble;
            } else {
                picture_.data.append(static_cast<char>(highNibble_ * 16 + nibble));
                highNibble_ = -1;
            }
        }
    }

    void finishPicture()
    {
        // This is reached at the end of the \pict group, at a new \pict and at the end of run;
        // pictureOpen_ makes it run once per picture.
        if (!pictureOpen_)
            return;
        pictureOpen_ = false;
        highNibble_ = -1;
        QImage image = decodePicture(picture_);
        // A picture that does not decode is dropped without a trace.
        if (image.isNull())
            return;
        // Pending text goes first so the image follows it; resource names count up from 1 per
        // reader.
        flush();
        QString name = QStringLiteral("scribo-picture:%1").arg(++pictureCount_);
        document_.addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat format;
        format.setName(name);
        QSizeF size = pictureSize(picture_, image.size());
        format.setWidth(size.width());
        format.setHeight(size.height());
        placeText();
        cursor_.insertImage(format);
        // Tells a following \shprslt that the shape already showed its picture.
        shapePicture_ = true;
    }

    // ---- text ----

    void plainBytes()
    {
        const char *start = in_;
        // A run of text ends at any brace, backslash or line end; run drops the line ends.
        while (in_ < end_ && *in_ != '{' && *in_ != '}' && *in_ != '\\' && *in_ != '\r' && *in_ != '\n')
            ++in_;
        // fromRawData avoids a copy; byteText keeps only appended copies of the bytes.
        byteText(QByteArray::fromRawData(start, in_ - start));
    }

    // Bytes of text in the current font's code page.
    void byteText(const QByteArray &bytes)
    {
        // After text, a destination word is no longer the first in its group.
        groupOpened_ = false;
        QByteArray rest = bytes;
        if (skip_ > 0) {
            qsizetype dropped = std::min<qsizetype>(skip_, rest.size());
            skip_ -= static_cast<int>(dropped);
            rest = rest.mid(dropped);
        }
        if (rest.isEmpty())
            return;
        switch (state_.destination) {
        case Destination::Skip: return;
        case Destination::FontTable: fontTableBytes(rest); return;
        case Destination::ColourTable: colourTableBytes(rest); return;
        case Destination::Picture: pictureBytes(rest); return;
        case Destination::Shape: return;
        case Destination::ShapeName:
            if (shapeProperty_.size() < 64)
                shapeProperty_.append(rest.left(64));
            return;
        case Destination::Text: break;
        }
        // Bytes are gathered per code page: a change of page decodes the bytes so far in the old
        // one. They are decoded before prepareFormat, so they stay in the run of the old format.
        int page = textCodePage();
        if (page != bytesPage_)
            flushBytes();
        bytesPage_ = page;
        if (formatChanged_)
            flushBytes();
        prepareFormat();
        pendingBytes_.append(rest);
        // Single-byte pages decode at once; for other pages the bytes wait, so that a character
        // split over several \'hh escapes is decoded whole.
        if (codePage(page).singleByte())
            flushBytes();
    }

    void symbol(char16_t character)
    {
        // Symbols count only in text; pending bytes are decoded first so the order is kept.
        if (state_.destination != Destination::Text)
            return;
        flushBytes();
        prepareFormat();
        pendingText_.append(QChar(character));
    }

    void unicode(int value)
    {
        // The fallback count is set even when the value is out of range.
        skip_ = state_.unicodeSkip;
        if (value < -32768 || value > 65535)
            return;
        symbol(static_cast<char16_t>(value < 0 ? value + 65536 : value));
    }

    void binary(int count)
    {
        // The count is limited to the bytes left; the data is kept only inside a picture and
        // dropped elsewhere.
        int length = static_cast<int>(std::min<ptrdiff_t>(count, end_ - in_));
        QByteArray data(in_, length);
        in_ += length;
        if (state_.destination == Destination::Picture)
            picture_.data.append(data);
    }

    void paragraph()
    {
        // The current block takes the paragraph format, which uses up a pending \page, and the new
        // block starts with the same paragraph and character formats.
        flush();
        placeText();
        cursor_.setBlockFormat(blockFormat());
        pageBreak_ = false;
        cursor_.insertBlock(blockFormat(), format_);
    }

    // The paragraph after the last \par takes the paragraph format, but an
    // empty one does not begin a page: it would add an empty page.
    void lastParagraph()
    {
        // The final block takes the state of the outermost group, since closeGroup leaves that
        // state in place.
        QTextBlockFormat format = blockFormat();
        if (cursor_.block().length() == 1)
            format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        cursor_.setBlockFormat(format);
    }

    // The format of the next run: a changed state ends the pending run first.
    void prepareFormat()
    {
        // A run ends only when the format changed; until then text appends to pendingText_.
        if (!formatChanged_)
            return;
        flushText();
        format_ = characterFormat();
        formatChanged_ = false;
    }

    void flushBytes()
    {
        if (pendingBytes_.isEmpty())
            return;
        pendingText_.append(codePage(bytesPage_).decode(pendingBytes_));
        pendingBytes_.clear();
    }

    void flushText()
    {
        if (pendingText_.isEmpty())
            return;
        // The destination is chosen at insert time, from the paragraph's current table state.
        placeText();
        cursor_.insertText(validSurrogates(pendingText_), format_);
        pendingText_.clear();
    }

    void flush()
    {
        flushBytes();
        prepareFormat();
        flushText();
    }

    static QString validSurrogates(QString text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                text[i] = QChar(0xFFFD);
        }
        return text;
    }

    QTextCharFormat characterFormat() const
    {
        QTextCharFormat format;
        format.setFontWeight(state_.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(state_.italic);
        format.setFontUnderline(state_.underline);
        format.setFontStrikeOut(state_.strike);
        // Half points to points: 24 gives 12.
        format.setFontPointSize(state_.halfPoints / 2.0);
        // A font family is set only when the font has a non-empty name.
        if (auto font = fonts_.find(currentFont()); font != fonts_.end() && !font->second.name.isEmpty())
            format.setFontFamilies(QStringList{font->second.name});
        // The index is within colours_ because \cf accepts only indexes that exist there.
        if (state_.colour > 0 && colours_[static_cast<size_t>(state_.colour)])
            format.setForeground(*colours_[static_cast<size_t>(state_.colour)]);
        if (state_.hidden)
            format.setProperty(kHiddenProperty, true);
        if (state_.protect)
            format.setProperty(kProtectedProperty, true);
        if (state_.vertical == Vertical::Super)
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (state_.vertical == Vertical::Sub)
            format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        return format;
    }

    QTextBlockFormat blockFormat() const
    {
        QTextBlockFormat format;
        format.setAlignment(state_.alignment);
        // Margins are converted from twips, and the twips are stored as properties too, so the
        // exact values remain available.
        format.setLeftMargin(state_.leftIndent / kTwipsPerPixel);
        format.setRightMargin(state_.rightIndent / kTwipsPerPixel);
        format.setTextIndent(state_.firstIndent / kTwipsPerPixel);
        format.setProperty(kKeptLeftIndentProperty, state_.leftIndent);
        format.setProperty(kKeptRightIndentProperty, state_.rightIndent);
        format.setProperty(kKeptFirstIndentProperty, state_.firstIndent);
        // A \pagebb, or a \page that is pending outside a table, makes the paragraph begin a page.
        if (state_.pageBreakBefore || (pageBreak_ && !state_.inTable))
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (!state_.tabs.isEmpty()) {
            format.setTabPositions(state_.tabs);
            // Leaders are stored only when at least one of them is not a space.
            if (state_.leaders.count(QLatin1Char(' ')) != state_.leaders.size())
                format.setProperty(kTabLeadersProperty, state_.leaders);
        }
        return format;
    }

    int textCodePage() const
    {
        // The current font's \cpg comes first, then its charset; with no known font, the ANSI code
        // page is used.
        if (auto font = fonts_.find(currentFont()); font != fonts_.end()) {
            if (font->second.codePage)
                return font->second.codePage;
            return codePageOfCharset(font->second.charset, ansiCodePage_);
        }
        return ansiCodePage_;
    }

    int currentFont() const { return state_.font >= 0 ? state_.font : defaultFont_; }

    // Each code page is built once and cached; std::map keeps references valid when it grows, so
    // the returned reference stays usable.
    const CodePage &codePage(int number)
    {
        auto found = codePages_.find(number);
        if (found == codePages_.end())
            found = codePages_.emplace(number, CodePage(number)).first;
        return found->second;
    }

    // ASCII only, independent of the locale.
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c)
    {
        if (isDigit(c))
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    const char *in_;
    const char *end_;
    QTextDocument &document_;
    QTextCursor cursor_;
    bool finished_ = false;

    std::vector<State> stack_;
    // The number of groups opened past kMaxDepth and not yet closed.
    size_t overflow_ = 0;
    State state_;
    bool starred_ = false;
    int skip_ = 0;
    bool groupOpened_ = false;  // nothing but \* read since the last '{'
    bool firstInGroup_ = false; // the current control word is the group's first

    int ansiCodePage_;
    int defaultFont_ = 0;
    std::map<int, Font> fonts_;
    // The number of the font entry being read; empty between entries.
    std::optional<int> tableFont_;
    Font fontEntry_;
    // Indexed by colour table position; an empty entry has no colour of its own.
    std::vector<std::optional<QColor>> colours_;
    QColor colourEntry_{0, 0, 0};
    bool colourGiven_ = false;
    std::map<int, CodePage> codePages_;

    RowDefinition rowDefinition_;
    CellDefinition cellDefinition_;
    CellBorder *border_ = nullptr;  // the border that \brdr... words define
    CellBorder ignoredBorder_;
    std::unique_ptr<QTextDocument> cells_;  // the open table's cell text; null: no table open
    // The position in cells_ where the current cell's text begins.
    int cellStart_ = 0;
    // The cells of the row being read, as ranges in cells_.
    std::vector<CellText> rowCells_;
    // Rows waiting to be written as one table by insertRows.
    std::vector<TableRow> rows_;

    Picture picture_;
    bool pictureOpen_ = false;
    // The first hex digit of a picture byte still waiting for its second; -1 when none is waiting.
    int highNibble_ = -1;
    int pictureCount_ = 0;
    bool shapePicture_ = false;  // the current shape showed its picture
    QByteArray shapeProperty_;   // the name of the current shape property

    bool pageBreak_ = false;  // \page: the current paragraph begins a page
    QByteArray kept_;         // the kept groups (rtf/document.h)

    // Set whenever the state may have changed, so prepareFormat builds a new character format
    // before the next text.
    bool formatChanged_ = true;
    QTextCharFormat format_;
    // Bytes not yet decoded, all in code page bytesPage_.
    QByteArray pendingBytes_;
    int bytesPage_ = 0;
    // Decoded text of the current run, inserted with format_ by flushText.
    QString pendingText_;
};

}  // namespace

bool isRtf(const QByteArray &bytes)
{
    qsizetype start = 0;
    // Leading whitespace is allowed, and the test is case-sensitive: "  {\rtf1" passes, "{\RTF1"
    // does not.
    while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\r' ||
                                    bytes[start] == '\n'))
        ++start;
    return bytes.mid(start, 5) == "{\\rtf";
}

namespace {

// Replaces the document's content through `fill` in one edit block, without undo history.
template <class Fill>
void replaceContent(QTextDocument &document, Fill fill)
{
    // Undo is off while the content is replaced and restored afterwards, so the replacement leaves
    // no history behind.
    bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    {
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        fill(cursor);
        cursor.endEditBlock();
    }
    document.setUndoRedoEnabled(undo);
}

}  // namespace

void readPlain(const QByteArray &bytes, QTextDocument &document, int codePage)
{
    replaceContent(document, [&](QTextCursor &cursor) {
        QString text = CodePage(codePage).decode(bytes);
        // CRLF is replaced first; otherwise each CRLF would turn into two line breaks.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        cursor.insertText(text);
    });
}

void read(const QByteArray &bytes, QTextDocument &document, int codePage)
{
    // Bytes that are not RTF are read as plain text in the given code page.
    if (!isRtf(bytes)) {
        readPlain(bytes, document, codePage);
        return;
    }
    // The given code page is the ANSI code page until \ansicpg changes it. Reader works through
    // its own cursors, so the edit block's cursor goes unused.
    replaceContent(document, [&](QTextCursor &) { Reader(bytes, document, codePage).run(); });
}

}  // namespace scribo::rtf

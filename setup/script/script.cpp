// The interpreter core: opening and closing, the variable tables, the
// statement reader, argument evaluation and control flow.
#include "script.h"

#include "commands.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c07_language.h"
#include "tavrolib/c10_panels.h"
#include "tavrolib/c04_paths.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace tavro::setup {

namespace {

ScriptHost &defaultHost()
{
    // Created on first use; every Script without a host of its own shares it.
    static ScriptHost host;
    return host;
}

char *copyName(const char *name)
{
    size_t length = std::strlen(name);
    char *copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    return copy;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int32_t saturate(int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

// ---- The host's defaults ------------------------------------------------

void ScriptHost::messageBox(const char *text)
{
    // The default message box is a user panel titled with the application title and with one "OK"
    // button.
    C10_UserPanel(0, -1000, -1000, 0, 0, C04_GetApplicationTitle(), text, "OK", nullptr, nullptr, nullptr, 0,
                  1, 0);
}

int32_t ScriptHost::buttonPanel(const ButtonPanelRequest &r)
{
    return C10_UserPanel(0, r.left, r.top, r.width, r.height, r.title, r.text, r.captions[0], r.captions[1],
                         r.captions[2], r.captions[3], 0, 1, r.kind);
}

// ---- Opening, closing, variables ----------------------------------------

Script::Script() : host_(&defaultHost())
{
    resetStatement();
}

Script::~Script()
{
    close();
}

void Script::setHost(ScriptHost *host)
{
    host_ = host ? host : &defaultHost();
}

void Script::resetStatement()
{
    name_[0] = raw_[0] = area_[0] = 0;
    argc_ = 0;
}

bool Script::open(const char *buffer, int64_t length, int32_t intCapacity, int32_t strCapacity)
{
    // Closing first lets a script be reopened without leaking the previous tables.
    close();
    if (!buffer || length < 6 || intCapacity < 0 || strCapacity < 0)
        return false;
    text_ = buffer;
    // The last five bytes are never scanned: a buffer of 100 bytes gives len_ 95.
    len_ = length - 5;
    pos_ = 0;
    blockComment_ = false;
    resetStatement();
    intCapacity_ = intCapacity;
    strCapacity_ = strCapacity;
    // At least one entry is allocated even for capacity 0; the capacities, not the array sizes,
    // limit defineInt and defineStr.
    ints_ = new IntVar[intCapacity > 0 ? intCapacity : 1];
    strs_ = new StrVar[strCapacity > 0 ? strCapacity : 1];
    intCount_ = strCount_ = 0;
    return true;
}

void Script::close()
{
    for (int32_t i = 0; i < intCount_; ++i) {
        delete[] ints_[i].name;
        // Names are always freed, but cells and buffers only when the tables allocated them;
        // caller-supplied storage stays the caller's.
        if (ints_[i].owned)
            delete ints_[i].cell;
    }
    for (int32_t i = 0; i < strCount_; ++i) {
        delete[] strs_[i].name;
        if (strs_[i].owned)
            delete[] strs_[i].buffer;
    }
    delete[] ints_;
    delete[] strs_;
    ints_ = nullptr;
    strs_ = nullptr;
    intCount_ = strCount_ = intCapacity_ = strCapacity_ = 0;
    text_ = nullptr;
    len_ = pos_ = 0;
    blockComment_ = false;
    resetStatement();
}

Script::IntVar *Script::findInt(const char *name) const
{
    if (!name)
        return nullptr;
    for (int32_t i = 0; i < intCount_; ++i)
        if (ints_[i].name[0] == name[0] && std::strncmp(ints_[i].name, name, kNameCompareMax) == 0)
            return &ints_[i];
    return nullptr;
}

Script::StrVar *Script::findStr(const char *name) const
{
    if (!name)
        return nullptr;
    for (int32_t i = 0; i < strCount_; ++i)
        if (strs_[i].name[0] == name[0] && std::strncmp(strs_[i].name, name, kNameCompareMax) == 0)
            return &strs_[i];
    return nullptr;
}

int32_t Script::defineInt(const char *name, int32_t *cell, bool setInitial, int32_t initial)
{
    // A full table, a closed script or an existing name makes defining fail with -1 and leaves the
    // table unchanged.
    if (!isOpen() || !name || intCount_ >= intCapacity_ || findInt(name))
        return -1;
    IntVar &v = ints_[intCount_];
    // Without a cell the table allocates and owns one, set to `initial`; a caller's cell keeps its
    // value unless setInitial is true.
    v.owned = cell == nullptr;
    v.cell = cell ? cell : new int32_t(0);
    if (setInitial || v.owned)
        *v.cell = initial;
    v.name = copyName(name);
    return intCount_++;
}

int32_t Script::defineStr(const char *name, char *buffer, int32_t capacity, const char *initial)
{
    if (!isOpen() || !name || capacity < 0 || strCount_ >= strCapacity_ || findStr(name))
        return -1;
    StrVar &v = strs_[strCount_];
    v.owned = buffer == nullptr;
    v.capacity = capacity;
    if (v.owned) {
        // Owned buffers get three spare bytes beyond capacity, all zeroed: capacity 1005 gives
        // 1008 bytes.
        v.buffer = new char[static_cast<size_t>(capacity) + 3];
        std::memset(v.buffer, 0, static_cast<size_t>(capacity) + 3);
    } else {
        v.buffer = buffer;
    }
    // A caller's buffer is overwritten only when an initial text is given.
    if (initial || v.owned)
        commands::copyMax(v.buffer, initial ? initial : "", capacity);
    v.name = copyName(name);
    return strCount_++;
}

int32_t Script::getInt(const char *name) const
{
    IntVar *v = findInt(name);
    return v ? *v->cell : 0;
}

void Script::setInt(const char *name, int32_t value)
{
    if (IntVar *v = findInt(name))
        *v->cell = value;
}

char *Script::getStr(const char *name) const
{
    StrVar *v = findStr(name);
    // A missing variable reads as 0 or null, and setInt or setStr on it does nothing.
    return v ? v->buffer : nullptr;
}

void Script::setStr(const char *name, const char *text)
{
    if (StrVar *v = findStr(name))
        commands::copyMax(v->buffer, text ? text : "", v->capacity);
}

int32_t Script::strCapacity(const char *name) const
{
    StrVar *v = findStr(name);
    return v ? v->capacity : 0;
}

void Script::setIntArg(int32_t n, int32_t value) const
{
    // Only an argument that names a variable of the right type is written; any other argument is
    // left alone.
    if (IntVar *v = intVarArg(n))
        *v->cell = value;
}

void Script::setStrArg(int32_t n, const char *text) const
{
    if (StrVar *v = strVarArg(n))
        commands::copyMax(v->buffer, text ? text : "", v->capacity);
}

bool Script::handOver(const char *name)
{
    // The name must fit a slot together with its terminator, and the list holds at most
    // kHandOverMax names.
    if (!name || std::strlen(name) >= sizeof handOverNames_[0] || handOverCount_ >= kHandOverMax)
        return false;
    std::strcpy(handOverNames_[handOverCount_++], name);
    return true;
}

// ---- Scanning helpers ---------------------------------------------------

bool Script::hasFunctions() const
{
    static const char kHeader[] = "#function(";
    if (!text_ || len_ < static_cast<int64_t>(sizeof kHeader - 1))
        return false;
    const void *found = memmem(text_, static_cast<size_t>(len_), kHeader, sizeof kHeader - 1);
    return found != nullptr;
}

// ---- The statement reader -----------------------------------------------

// Reads one statement from the read position into the statement areas. True
// when it counts (exactly one "(" and one ")" outside quotes). In skip mode
// `braceDepth` receives the braces outside quotes and comments, and
// `content` whether anything but blanks and comments stood in it.
bool Script::readStatement(int32_t *braceDepth, bool *content)
{
    if (!running()) {
        resetStatement();
        return false;
    }
    int32_t nameLen = 0, rawLen = 0, areaUsed = 0, argStart = 0, opens = 0, closes = 0;
    bool inQuote = false, inArgs = false, anyArg = false, argQuoted = false, dropping = false;
    bool lineComment = false, seen = false;
    argc_ = 0;

    auto appendName = [&](char c) {
        // Characters beyond the limits are dropped silently; the name, the raw text and the
        // argument area each truncate on their own.
        if (nameLen < kNameMax)
            name_[nameLen++] = c;
    };
    auto appendRaw = [&](char c) {
        if (rawLen < kRawMax)
            raw_[rawLen++] = c;
    };
    auto appendArg = [&](char c) {
        if (!dropping && areaUsed + 1 < kArgAreaMax + 1)
            area_[areaUsed++] = c;
    };
    auto finishArg = [&] {
        if (dropping)
            return;
        // Terminates the argument in place and steps past the zero when there is room, so each
        // argument is its own string inside area_.
        area_[areaUsed] = 0;
        args_[argc_] = area_ + argStart;
        quoted_[argc_] = argQuoted;
        if (++argc_ == kArgsMax)
            dropping = true;
        if (areaUsed < kArgAreaMax)
            ++areaUsed;
        argStart = areaUsed;
        argQuoted = false;
    };
    // A character that is not a comment, quote or parenthesis.
    auto appendPlain = [&](char c) {
        // Before "(" blanks and control characters vanish, so "Str Add(" reads as "StrAdd". After
        // it, control characters are dropped, and an unquoted comma ends an argument while staying
        // in the raw text.
        if (!inArgs) {
            if (static_cast<unsigned char>(c) > 32)
                appendName(c);
        } else if (static_cast<unsigned char>(c) >= 32) {
            appendRaw(c);
            anyArg = true;
            if (c == ',' && !inQuote)
                finishArg();
            else
                appendArg(c);
        }
    };

    // Leading terminators.
    while (pos_ < len_) {
        char c = text_[pos_];
        // Empty statements from extra ';' and CRLF pairs are skipped here; a lone '\n' is left to
        // the scan, which drops it as a blank.
        if (c == ';')
            ++pos_;
        else if (c == '\r' && pos_ + 1 < len_ && text_[pos_ + 1] == '\n')
            pos_ += 2;
        else
            break;
    }

    while (pos_ >= 0 && pos_ < len_) {
        char c = text_[pos_];
        char next = pos_ + 1 < len_ ? text_[pos_ + 1] : 0;
        // Checked first, so a CRLF ends the statement even inside quotes or a comment. A line
        // comment ends with it, while a block comment's state lives on in blockComment_.
        if (c == '\r' && next == '\n') {
            pos_ += 2;
            break;
        }
        if (lineComment) {
            if (c == '\r' || c == '\n')
                lineComment = false;
            ++pos_;
            continue;
        }
        if (blockComment_) {
            if (c == '*' && next == '/') {
                blockComment_ = false;
                appendPlain('/');
                pos_ += 2;
            } else {
                ++pos_;
            }
            continue;
        }
        // Tested before the quote state, so a ';' ends the statement even inside quotes.
        if (c == ';') {
            ++pos_;
            break;
        }
        if (inQuote) {
            seen = true;
            // Quote marks reach only the raw text, never the argument, and only inside the
            // parentheses.
            if (c == '"') {
                inQuote = false;
                if (inArgs)
                    appendRaw(c);
            } else {
                appendPlain(c);
            }
            ++pos_;
            continue;
        }
        if (c == '/' && (next == '/' || next == '*')) {
            appendPlain('/');
            if (next == '/')
                lineComment = true;
            else
                blockComment_ = true;
            pos_ += 2;
            continue;
        }
        if (static_cast<unsigned char>(c) > 32)
            seen = true;
        ++pos_;
        if (c == '"') {
            // A quoted argument is marked, so argText returns it literally instead of looking it
            // up; "" still counts as an argument.
            inQuote = true;
            if (inArgs) {
                appendRaw(c);
                argQuoted = anyArg = true;
            }
            continue;
        }
        // Braces are counted only when braceDepth is given, but they always stay in the name: "{
        // Foo()" reads as "{Foo".
        if (braceDepth) {
            if (c == '{')
                ++*braceDepth;
            else if (c == '}')
                --*braceDepth;
        }
        if (c == '(') {
            ++opens;
            // A second "(" outside quotes lands in the raw text only and makes opens 2, so a
            // statement with nested parentheses never counts.
            if (inArgs)
                appendRaw(c);
            inArgs = true;
            continue;
        }
        if (c == ')') {
            // The first ")" ends the statement; whatever follows on the line is read as the next
            // statement.
            ++closes;
            break;
        }
        appendPlain(c);
    }
    name_[nameLen] = 0;
    raw_[rawLen] = 0;
    if (content)
        *content = seen;
    if (opens != 1 || closes != 1) {
        argc_ = 0;
        area_[0] = 0;
        return false;
    }
    // "Foo()" has no arguments, "Foo(a,)" has two ("a" and an empty one), and "Foo(\"\")" has one
    // empty quoted argument.
    if (anyArg)
        finishArg();
    else
        argc_ = 0;
    return true;
}

// ---- Argument evaluation ------------------------------------------------

const char *Script::argRaw(int32_t n, bool *quoted) const
{
    if (quoted)
        *quoted = false;
    // A negative n gives the whole raw text between the parentheses, quotes and commas included.
    if (n < 0)
        return raw_;
    if (n >= argc_)
        return "";
    if (quoted)
        *quoted = quoted_[n];
    return args_[n];
}

const char *Script::argText(int32_t n)
{
    if (n < 0 || n >= argc_)
        return "";
    const char *arg = args_[n];
    // "@" followed by a nonzero number is replaced by C07_Tx of that number, copied into the next
    // of kTextSlots rotating slots, so that many results can be held at once. "@0" or "@x" fall
    // through to the rules below.
    if (arg[0] == '@' && arg[1] != 0) {
        int32_t number = leadingNumber(arg + 1);
        if (number != 0) {
            const char *text = C07_Tx(number);
            char *slot = textSlots_[textSlot_];
            textSlot_ = (textSlot_ + 1) % kTextSlots;
            commands::copyMax(slot, text ? text : "", sizeof textSlots_[0] - 1);
            return slot;
        }
    }
    if (quoted_[n])
        return arg;
    StrVar *v = findStr(arg);
    return v ? v->buffer : "";
}

int32_t Script::leadingNumber(const char *text)
{
    const char *p = text;
    bool negative = false;
    // An optional sign, then digits up to the first non-digit: "12ab" gives 12 and "" gives 0.
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    int64_t value = 0;
    while (isDigit(*p)) {
        value = value * 10 + (*p++ - '0');
        // Capping at 2147483648 keeps "-2147483648" exact as INT32_MIN, while "2147483648"
        // saturates to INT32_MAX.
        if (value > int64_t(INT32_MAX) + 1)
            value = int64_t(INT32_MAX) + 1;
    }
    return saturate(negative ? -value : value);
}

int32_t Script::intValue(const char *text) const
{
    // Text starting with a digit or a sign is a number; anything else names an integer variable,
    // which gives 0 when unknown.
    if (isDigit(text[0]) || text[0] == '-' || text[0] == '+')
        return leadingNumber(text);
    IntVar *v = findInt(text);
    return v ? *v->cell : 0;
}

int32_t Script::argInt(int32_t n) const
{
    if (n < 0 || n >= argc_)
        return 0;
    return intValue(args_[n]);
}

// The SetInt/Calc rule: only digits, blanks, '+' and '-' make a number
// (each '-' changes the sign); anything else names an integer variable.
int32_t Script::operandValue(const char *text, const Script &script)
{
    bool number = true;
    for (const char *p = text; *p; ++p)
        if (!isDigit(*p) && *p != ' ' && *p != '+' && *p != '-') {
            number = false;
            break;
        }
    if (!number) {
        IntVar *v = script.findInt(text);
        return v ? *v->cell : 0;
    }
    bool negative = false;
    int64_t value = 0;
    const char *p = text;
    // "- -5" gives 5 and "- 5" gives -5, while "5-3" gives 5 because parsing stops at the first
    // non-digit after the digits.
    for (; *p && !isDigit(*p); ++p)
        if (*p == '-')
            negative = !negative;
    for (; isDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        if (value > int64_t(INT32_MAX) + 1)
            value = int64_t(INT32_MAX) + 1;
    }
    return saturate(negative ? -value : value);
}

int32_t Script::operandArg(int32_t n) const
{
    return n < argc_ ? operandValue(args_[n], *this) : 0;
}

// ---- Control flow -------------------------------------------------------

namespace {

bool compare(int32_t a, const char *op, size_t opLength, int32_t b)
{
    // An operator must match in its full length; an unknown one makes the comparison false.
    auto is = [&](const char *text) { return std::strlen(text) == opLength && std::strncmp(op, text, opLength) == 0; };
    if (is("<="))
        return a <= b;
    if (is("<"))
        return a < b;
    if (is(">="))
        return a >= b;
    if (is(">"))
        return a > b;
    if (is("==") || is("="))
        return a == b;
    if (is("!="))
        return a != b;
    if (is("&&"))
        return a != 0 && b != 0;
    if (is("&"))
        return (a & b) != 0;
    if (is("||"))
        return a != 0 || b != 0;
    if (is("|"))
        return (a | b) != 0;
    return false;
}

}  // namespace

bool Script::condition()
{
    // Three arguments compare the first and the third by the second, as in (Int_01, >=, 3). Two
    // arguments are true only for a leading "!" with a zero second value.
    if (argc_ >= 3)
        return compare(argInt(0), args_[1], std::strlen(args_[1]), argInt(2));
    if (argc_ == 2)
        return args_[0][0] == '!' && argInt(1) == 0;
    if (argc_ == 0)
        return false;
    const char *arg = args_[0];
    static const char *const kOperators[] = {"<=", "<", ">=", ">", "==", "!=", "=", "&&", "&", "||", "|"};
    // A single argument is split at the first operator of the list found in it. Two-character
    // forms come before their prefixes, so "a<=b" splits at "<=". The left side is cut to 255
    // characters.
    for (const char *op : kOperators) {
        const char *at = std::strstr(arg, op);
        if (!at)
            continue;
        char left[256];
        size_t leftLength = static_cast<size_t>(at - arg);
        if (leftLength > 255)
            leftLength = 255;
        std::memcpy(left, arg, leftLength);
        left[leftLength] = 0;
        size_t opLength = std::strlen(op);
        return compare(intValue(left), op, opLength, intValue(at + opLength));
    }
    // Without an operator a leading "!" negates; otherwise any nonzero value is true.
    if (arg[0] == '!')
        return intValue(arg + 1) == 0;
    return intValue(arg) != 0;
}

// Reads statements in skip mode until one with content has been consumed
// and every brace opened since has been closed.
void Script::skipGoverned()
{
    // For "if(x) { A(); B(); }" the statements "{ A()", "B()" and " }" are skipped, stopping once
    // the depth is back to 0; for "if(x) Foo();" only Foo is skipped.
    int32_t depth = 0;
    bool consumed = false;
    while (running() && pos_ < len_) {
        bool content = false;
        readStatement(&depth, &content);
        consumed = consumed || content;
        if (consumed && depth <= 0)
            break;
    }
}

void Script::jump()
{
    const char *label = argc_ > 0 ? args_[0] : "";
    size_t labelLength = std::strlen(label);
    // An empty label moves the read position to -1, outside the text.
    if (labelLength == 0) {
        pos_ = -1;
        return;
    }
    const char *end = text_ + len_;
    const char *from = text_;
    const char *found = nullptr;
    // Only the first occurrence of the label followed by ':' is used, and "end" may match inside
    // "xend:".
    while (from < end) {
        const void *hit = memmem(from, static_cast<size_t>(end - from), label, labelLength);
        if (!hit)
            break;
        const char *at = static_cast<const char *>(hit);
        if (at + labelLength < end && at[labelLength] == ':') {
            found = at;
            break;
        }
        from = at + 1;
    }
    if (!found) {
        pos_ = -1;
        return;
    }
    // Only blanks may stand between the label and the line start, a ';' or the text start.
    // Otherwise the jump fails to -1 as well, with no further search.
    for (const char *p = found; p > text_;) {
        char c = *--p;
        if (c == ' ' || c == '\t')
            continue;
        if (c == '\r' || c == '\n' || c == ';')
            break;
        pos_ = -1;
        return;
    }
    pos_ = (found - text_) + static_cast<int64_t>(labelLength) + 1;
}

void Script::calc()
{
    // Three arguments (res, =, a) or five (res, =, a, op, b); any other count does nothing. With
    // three, operandArg(4) gives 0.
    if (argc_ != 3 && argc_ != 5)
        return;
    IntVar *res = intVarArg(0);
    int32_t a = operandArg(2);
    int32_t b = operandArg(4);
    // Sums, differences and products wrap through unsigned arithmetic instead of overflowing.
    uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    int32_t v = a;
    if (argc_ == 5) {
        switch (args_[3][0]) {
        case '+': v = static_cast<int32_t>(ua + ub); break;
        case '-': v = static_cast<int32_t>(ua - ub); break;
        case '*': v = static_cast<int32_t>(ua * ub); break;
        case '/':
            // Division by zero gives 2147483646, negative for a negative dividend, and INT32_MIN /
            // -1 stays INT32_MIN. The % operator by 0 or -1 gives 0, and an unknown operator
            // leaves a.
            if (b == 0)
                v = a < 0 ? -2147483646 : 2147483646;
            else if (a == INT32_MIN && b == -1)
                v = INT32_MIN;
            else
                v = a / b;
            break;
        case '%': v = (b == 0 || b == -1) ? 0 : a % b; break;
        case '&': v = a & b; break;
        case '|': v = a | b; break;
        case '^': v = a ^ b; break;
        default: break;
        }
    }
    const char *assign = args_[1];
    // "=" or any one-character operator stores the value, while longer ones combine it with the
    // current value. Example: (Int_01, +=, 5, *, 3) adds 15.
    if (std::strlen(assign) <= 1) {
        if (res)
            *res->cell = v;
        return;
    }
    if (!res)
        return;
    int32_t x = *res->cell;
    uint32_t ux = static_cast<uint32_t>(x), uv = static_cast<uint32_t>(v);
    int32_t r = x;
    // An unknown compound operator leaves the variable unchanged; shift counts are masked to 0 ..
    // 31.
    if (std::strcmp(assign, "+=") == 0)
        r = static_cast<int32_t>(ux + uv);
    else if (std::strcmp(assign, "-=") == 0)
        r = static_cast<int32_t>(ux - uv);
    else if (std::strcmp(assign, "*=") == 0)
        r = static_cast<int32_t>(ux * uv);
    else if (std::strcmp(assign, "/=") == 0)
        r = v == 0 ? (x < 0 ? -2147483646 : 2147483646) : (x == INT32_MIN && v == -1) ? INT32_MIN : x / v;
    else if (std::strcmp(assign, "%=") == 0)
        r = (v == 0 || v == -1) ? 0 : x % v;
    else if (std::strcmp(assign, "&=") == 0)
        r = x & v;
    else if (std::strcmp(assign, "|=") == 0)
        r = x | v;
    else if (std::strcmp(assign, "^=") == 0)
        r = x ^ v;
    else if (std::strcmp(assign, "<<=") == 0)
        r = static_cast<int32_t>(ux << (uv & 31));
    else if (std::strcmp(assign, ">>=") == 0)
        r = x >> (v & 31);
    *res->cell = r;
}

bool Script::findFunction(const char *name)
{
    if (!isOpen() || !name)
        return false;
    size_t length = std::strlen(name);
    // An empty name succeeds without moving, so running continues from the current position.
    if (length == 0)
        return true;
    pos_ = 0;
    blockComment_ = false;
    while (pos_ < len_) {
        // A match is a prefix test, so "Ins" finds #function(Install). On success the position is
        // just after that statement, so run() begins with the function's first statement.
        if (readStatement(nullptr, nullptr) && std::strcmp(name_, "#function") == 0 && argc_ > 0 &&
            std::strncmp(args_[0], name, length) == 0)
            return true;
    }
    return false;
}

bool Script::commandIs(const char *name) const
{
    return name && std::strcmp(name_, name) == 0;
}

// Executes the current statement. True when run() goes on; otherwise
// *result is what run() returns.
bool Script::execute(const char **result)
{
    const char *name = name_;
    // The order decides precedence: control statements first, then hand-over names, then Calc,
    // then the command table. A hand-over name can thus replace any command, but not if, goto,
    // #function or return.
    if (name[0] == 'i' && name[1] == 'f' && name[2] == 0) {
        if (!condition())
            skipGoverned();
        return true;
    }
    if (std::strcmp(name, "goto") == 0) {
        jump();
        return true;
    }
    if (name[0] == '#' || name[0] == 'r' || name[0] == 'R') {
        if (std::strcmp(name, "#function") == 0) {
            *result = argc_ > 0 ? args_[0] : "";
            return false;
        }
        if (std::strcmp(name, "return") == 0 || std::strcmp(name, "#return") == 0 ||
            std::strcmp(name, "Return") == 0) {
            *result = nullptr;
            return false;
        }
    }
    for (int i = 0; i < handOverCount_; ++i)
        if (std::strcmp(handOverNames_[i], name) == 0) {
            *result = name_;
            return false;
        }
    if (name[0] == 'C' && std::strcmp(name, "Calc") == 0 && !(handOverFamilies_ & kFamilyText)) {
        calc();
        return true;
    }
    const commands::Command *command = commands::find(name);
    // An unknown command, or one of a handed-over family, goes back to the host by name.
    if (!command || (command->family & handOverFamilies_)) {
        *result = name_;
        return false;
    }
    command->run(*this);
    // ExitApplication runs here and its name is then also returned to the host.
    if (std::strcmp(name, "ExitApplication") == 0) {
        *result = name_;
        return false;
    }
    return true;
}

const char *Script::run()
{
    if (!isOpen())
        return "";
    // state_ 2 returns null at once, and state_ 1 is reset to 0 before reading.
    if (state_ == 2)
        return nullptr;
    if (state_ == 1)
        state_ = 0;
    int64_t statements = 0;
    while (running() && pos_ < len_) {
        if (!readStatement(nullptr, nullptr))
            continue;
        const char *result = "";
        if (!execute(&result))
            return result;
        if (state_ == 2)
            return nullptr;
        // With a positive limit a call returns "" after that many counted statements; the position
        // is kept, so the next call goes on from there.
        if (statementLimit_ > 0 && ++statements >= statementLimit_)
            return "";
    }
    resetStatement();
    return "";
}

}  // namespace tavro::setup

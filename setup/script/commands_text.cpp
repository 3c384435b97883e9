// General commands on texts, numbers, dates and variables.
#include "commands.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c07_language.h"

#include <cstdio>
#include <cstring>

namespace tavro::setup::commands {

namespace {

// The text may be a literal, an "@" text number or a string variable; S keeps at most its
// capacity.
void setString(Script &s)
{
    s.setStrArg(0, s.argText(1));
}

void setInt(Script &s)
{
    // Uses the operand rule, so "- -5" gives 5 and a name gives that variable's value.
    s.setIntArg(0, s.operandArg(1));
}

void calc(Script &s)
{
    s.calc();
}

void strLen(Script &s)
{
    // Measures the resolved text, so an unknown variable name gives 0.
    s.setIntArg(0, static_cast<int32_t>(std::strlen(s.argText(1))));
}

// "StrCopy"(res, S, text[, max])
void strCopy(Script &s)
{
    const char *text = s.argText(2);
    int32_t copied = 0;
    // res is the count copyMax returns, and 0 when argument 1 is not a string variable.
    if (Script::StrVar *v = s.strVarArg(1))
        copied = copyMax(v->buffer, text, limitArg(s, 3, v->capacity));
    s.setIntArg(0, copied);
}

// The common part of the "StrAdd" family: appends `text` to S (argument 1)
// with max in argument `maxArg` and clearFirst in the one after it.
void addToString(Script &s, const char *text, int32_t maxArg)
{
    int32_t length = 0;
    // res is the length addString returns, and 0 when argument 1 is not a string variable.
    if (Script::StrVar *v = s.strVarArg(1))
        length = addString(v->buffer, text, limitArg(s, maxArg, v->capacity), s.argInt(maxArg + 1) != 0);
    s.setIntArg(0, length);
}

void strAdd(Script &s)
{
    addToString(s, s.argText(2), 3);
}

void strAddCrLf(Script &s)
{
    // There is no text argument here, so max is argument 2 and clearFirst argument 3.
    addToString(s, "\r\n", 2);
}

void strAddChar(Script &s)
{
    // Argument 2 is a character code: 65 appends "A", and 0 appends nothing.
    char text[2] = {static_cast<char>(s.argInt(2)), 0};
    addToString(s, text, 3);
}

void strAddNum(Script &s)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", s.argInt(2));
    addToString(s, text, 3);
}

void strAddDate(Script &s)
{
    char text[16];
    int32_t date = C00_CurrentDate();
    // A present zero in argument 2 picks the short form, the last six digits of the value;
    // otherwise the whole value is padded to eight digits.
    if (s.hasArg(2) && s.argInt(2) == 0)
        std::snprintf(text, sizeof text, "%06d", date % 1000000);
    else
        std::snprintf(text, sizeof text, "%08d", date);
    addToString(s, text, 3);
}

void strAddTime(Script &s)
{
    char text[16];
    int32_t time = C00_CurrentTime();
    // The short form drops the last two digits: 123456 gives "1234".
    if (s.hasArg(2) && s.argInt(2) == 0)
        std::snprintf(text, sizeof text, "%04d", time / 100);
    else
        std::snprintf(text, sizeof text, "%06d", time);
    addToString(s, text, 3);
}

void strCompare(Script &s)
{
    // max defaults to -1 and exact to 1 when those arguments are absent.
    int32_t max = s.hasArg(3) ? s.argInt(3) : -1;
    int32_t exact = s.hasArg(4) ? s.argInt(4) : 1;
    s.setIntArg(0, C00_CompareStrMax(s.argText(1), s.argText(2), max, exact != 0));
}

void strCompareValue(Script &s)
{
    int32_t max = s.hasArg(3) ? s.argInt(3) : -1;
    int32_t exact = s.hasArg(4) ? s.argInt(4) : 1;
    s.setIntArg(0, C00_CompareStrValue(s.argText(1), s.argText(2), max, exact != 0));
}

void strFolderCorrection(Script &s)
{
    if (Script::StrVar *v = s.strVarArg(0)) {
        char folder[261];
        // The result goes through a 261-byte buffer and is copied back within S's capacity.
        C00_ZjistiCestuJmeno(v->buffer, 20, folder, 260);
        copyMax(v->buffer, folder, v->capacity);
    }
}

void strPathAlias(Script &s)
{
    if (Script::StrVar *v = s.strVarArg(0)) {
        char path[781];
        // The buffer starts empty, so S is emptied when the call writes nothing into it.
        path[0] = 0;
        C00_ModifyPathName(v->buffer, path, 780, 1);
        copyMax(v->buffer, path, v->capacity);
    }
}

void strPathAutoSemicolons(Script &s)
{
    if (Script::StrVar *v = s.strVarArg(0)) {
        char path[781];
        path[0] = 0;
        C00_ModifyPathName(v->buffer, path, 780, 3);
        copyMax(v->buffer, path, v->capacity);
    }
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The path without one trailing separator, in `out` (at most 780).
size_t withoutTrailing(const char *path, char *out)
{
    // Only a separator after the first character is removed, so "/" stays "/" while "C:\a\b\"
    // becomes "C:\a\b".
    size_t length = static_cast<size_t>(copyMax(out, path, 780));
    if (length > 1 && isSeparator(out[length - 1]))
        out[--length] = 0;
    return length;
}

void getUpPath(Script &s)
{
    const char *path = s.argText(1);
    char text[781];
    if (!*path) {
        s.setStrArg(0, "::");
        return;
    }
    size_t length = withoutTrailing(path, text);
    // The cut falls just after the last separator, which is kept: "C:\a\b\" gives "C:\a\", "/"
    // gives "/", and a path with no separator gives an empty text.
    size_t cut = 0;
    for (size_t i = 0; i < length; ++i)
        if (isSeparator(text[i]))
            cut = i + 1;
    text[cut] = 0;
    s.setStrArg(0, text);
}

void getLastFolder(Script &s)
{
    const char *path = s.argText(1);
    char text[781];
    if (!*path) {
        s.setStrArg(0, "::");
        return;
    }
    size_t length = withoutTrailing(path, text);
    // The text after the last separator: "C:\a\b\" gives "b", and "/" gives an empty text.
    size_t start = 0;
    for (size_t i = 0; i < length; ++i)
        if (isSeparator(text[i]))
            start = i + 1;
    s.setStrArg(0, text + start);
}

void noRedundantChars(Script &s)
{
    if (Script::StrVar *v = s.strVarArg(0)) {
        // squeeze defaults to true; argument 1 is the character code passed along.
        bool squeeze = s.hasArg(2) ? s.argInt(2) != 0 : true;
        C00_BezJalovychZnaku(v->buffer, static_cast<char>(s.argInt(1)), squeeze);
    }
}

void noCrLf(Script &s)
{
    if (Script::StrVar *v = s.strVarArg(0)) {
        char replacement = s.hasArg(1) ? static_cast<char>(s.argInt(1)) : ' ';
        // Every control code 1 .. 31, line breaks included, becomes the replacement, a space by
        // default.
        for (char *p = v->buffer; *p; ++p)
            if (static_cast<unsigned char>(*p) >= 1 && static_cast<unsigned char>(*p) <= 31)
                *p = replacement;
        // Only an explicit replacement is then passed to C00_BezJalovychZnaku with squeeze on; the
        // default space is not.
        if (s.hasArg(1))
            C00_BezJalovychZnaku(v->buffer, replacement, 1);
    }
}

// "GetCmdLinePar"(res, S, name)
void getCmdLinePar(Script &s)
{
    const char *value = C00_GetCmdLineParam(s.argText(2), 3);
    // S is emptied and res is 0 when the parameter is absent.
    s.setStrArg(1, value ? value : "");
    s.setIntArg(0, value ? 1 : 0);
}

void getLanguageId(Script &s)
{
    // The cast through unsigned char keeps the result in 0 .. 255.
    s.setIntArg(0, static_cast<unsigned char>(C07_GetJazyk(nullptr)));
}

// "ShowVariables": every variable in one text of at most 5,000 characters.
void showVariables(Script &s)
{
    char *text = s.work();
    text[0] = 0;
    char line[64];
    // Every part is appended within Script::kWorkMax, so a long listing is cut at that length.
    auto add = [&](const char *part) { addString(text, part, Script::kWorkMax, false); };
    if (s.strVarCount() > 0) {
        add("String Variables\r\n================\r\n");
        for (int32_t i = 0; i < s.strVarCount(); ++i) {
            const Script::StrVar &v = s.strVarAt(i);
            std::snprintf(line, sizeof line, "%04d ", i);
            add(line);
            add(v.name);
            add(" = ");
            add(v.buffer);
            add("\r\n");
        }
    }
    if (s.intVarCount() > 0) {
        // A blank line separates the two tables only when the string table wrote something.
        if (text[0])
            add("\r\n");
        add("Int Variables\r\n================\r\n");
        for (int32_t i = 0; i < s.intVarCount(); ++i) {
            const Script::IntVar &v = s.intVarAt(i);
            std::snprintf(line, sizeof line, "%04d ", i);
            add(line);
            add(v.name);
            // Each integer shows in decimal and in eight hex digits: -1 gives " = -1
            // [FFFFFFFF]".
            std::snprintf(line, sizeof line, " = %d   [%08X]\r\n", *v.cell, static_cast<unsigned>(*v.cell));
            add(line);
        }
    }
    // With no variables at all the box still opens and shows " - ".
    s.host().messageBox(text[0] ? text : " - ");
}

void showStrVariable(Script &s)
{
    Script::StrVar *v = s.strVarArg(0);
    if (!v)
        return;
    // The text is built in the shared work buffer as the name, the value, then argument 0 resolved
    // as text.
    char *text = s.work();
    text[0] = 0;
    addString(text, v->name, Script::kWorkMax, false);
    addString(text, " = ", Script::kWorkMax, false);
    addString(text, v->buffer, Script::kWorkMax, false);
    addString(text, " = ", Script::kWorkMax, false);
    addString(text, s.argText(0), Script::kWorkMax, false);
    s.host().messageBox(text);
}

void showIntVariable(Script &s)
{
    Script::IntVar *v = s.intVarArg(0);
    if (!v)
        return;
    char *text = s.work();
    text[0] = 0;
    char number[16];
    // Shows "name = value"; nothing appears when argument 0 is not an integer variable.
    std::snprintf(number, sizeof number, "%d", *v->cell);
    addString(text, v->name, Script::kWorkMax, false);
    addString(text, " = ", Script::kWorkMax, false);
    addString(text, number, Script::kWorkMax, false);
    s.host().messageBox(text);
}

// The three Show commands belong to kFamilyWindow, so they go to the host whenever that family is
// handed over.
const Command kCommands[] = {
    {"SetString", setString, kFamilyText},
    {"SetInt", setInt, kFamilyText},
    {"Calc", calc, kFamilyText},
    {"StrLen", strLen, kFamilyText},
    {"StrCopy", strCopy, kFamilyText},
    {"StrAdd", strAdd, kFamilyText},
    {"StrAddCrLf", strAddCrLf, kFamilyText},
    {"StrAddChar", strAddChar, kFamilyText},
    {"StrAddNum", strAddNum, kFamilyText},
    {"StrAddDate", strAddDate, kFamilyText},
    {"StrAddTime", strAddTime, kFamilyText},
    {"StrCompare", strCompare, kFamilyText},
    {"StrCompareValue", strCompareValue, kFamilyText},
    {"StrFolderCorrection", strFolderCorrection, kFamilyText},
    {"StrPathAlias", strPathAlias, kFamilyText},
    {"StrPathAutoSemicolons", strPathAutoSemicolons, kFamilyText},
    {"GetUpPath", getUpPath, kFamilyText},
    {"GetLastFolder", getLastFolder, kFamilyText},
    {"NoRedundantChars", noRedundantChars, kFamilyText},
    {"NoCrLf", noCrLf, kFamilyText},
    {"GetCmdLinePar", getCmdLinePar, kFamilyText},
    {"GetLanguageId", getLanguageId, kFamilyText},
    {"ShowVariables", showVariables, kFamilyWindow},
    {"ShowStrVariable", showStrVariable, kFamilyWindow},
    {"ShowIntVariable", showIntVariable, kFamilyWindow},
};

}  // namespace

std::span<const Command> textCommands()
{
    return kCommands;
}

}  // namespace tavro::setup::commands

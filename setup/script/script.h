// The install script interpreter (module Script): the statement
// reader, argument evaluation, the integer and string variable tables,
// control flow, the interpreter state and the restart latch, and the general
// commands. It knows no window: whatever needs one goes through ScriptHost,
// and every command name it does not execute itself is returned by run() so
// that the host (the install runner) executes it.
//
// Reading and executing a statement allocates nothing: the statement areas
// are fixed arrays of this object, variables are allocated only when the
// host defines them.
#pragma once

#include <cstdint>

namespace tavro::setup {

// A button panel request ("ButtonPanel"): the arguments of the message panel
// of the library (C10_UserPanel). Missing captions are null.
struct ButtonPanelRequest {
    const char *title = "";
    const char *text = "";
    const char *captions[4] = {nullptr, nullptr, nullptr, nullptr};
    int32_t kind = 3;
    int32_t left = -1000, top = -1000, width = 355, height = 155;
};

// A picture window request ("BitmapPanel", the installer's picture window).
struct BitmapPanelRequest {
    const char *title = "";
    int32_t flags = 0;
    const char *picture = "";
    const char *captions[4] = {nullptr, nullptr, nullptr, nullptr};
    int32_t left = -1000, top = -1000, clientWidth = -1000, clientHeight = -1000;
};

// What the interpreter asks of its host. The defaults are those of a program
// without a window: message boxes go to the library's message panel (which
// shows nothing without a running Qt application), everything else that
// needs the window does nothing.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // Lets the window handle its pending messages ("ProcessMessages",
    // "Sleep", the 50 ms polls of "RunAndWait").
    virtual void processMessages() {}
    // Window control codes of the setup window: 100 minimise, 101 out of
    // sight, 110 restore and activate; other codes as the window defines them.
    virtual void windowControl(int32_t code, int32_t extra) { (void)code, (void)extra; }
    // A modal message box with one text ("ShowMessage", "ShowVariables", ...).
    virtual void messageBox(const char *text);
    // The message panel with up to four buttons; the button's value (1, 2, 4, 8).
    virtual int32_t buttonPanel(const ButtonPanelRequest &request);
    // The picture window; the button's value, 0 when nothing was shown.
    virtual int32_t bitmapPanel(const BitmapPanelRequest &request) { return (void)request, 0; }
    // The file-open dialog: -1 when there is no window (the command then does
    // nothing), 0 when the user cancelled, 1 with the chosen file in `out`
    // (at most `max` characters).
    virtual int32_t selectFile(const char *folder, const char *title, const char *filter, char *out,
                               int32_t max)
    {
        return (void)folder, (void)title, (void)filter, (void)out, (void)max, -1;
    }
    virtual bool copyToClipboard(const char *text) { return (void)text, false; }
    virtual int32_t bitsPerPixel() { return 0; }
    virtual void beep(int32_t frequency, int32_t duration) { (void)frequency, (void)duration; }
};

// Families of general commands, for ScriptHost take-overs and for running
// scripts in a sandbox (the fuzz target hands every family with effects
// outside the interpreter to its host).
enum CommandFamily : uint32_t {
    kFamilyText = 1,       // texts, numbers, dates, variables
    kFamilyFiles = 2,      // files and folders
    kFamilySettings = 4,   // INI files, registry, registration
    kFamilyPrograms = 8,   // program starts, documents, shutdown, other windows
    kFamilyWindow = 16,    // message boxes, dialogs, the setup window
    kFamilySystem = 32,    // facts about the system, delays
};

class Script {
public:
    static constexpr int32_t kNameMax = 529;     // command name
    static constexpr int32_t kRawMax = 1033;     // raw argument text
    static constexpr int32_t kArgAreaMax = 1035; // split arguments, terminators included
    static constexpr int32_t kArgsMax = 100;
    static constexpr int32_t kNameCompareMax = 1000;

    Script();
    ~Script();
    Script(const Script &) = delete;
    Script &operator=(const Script &) = delete;

    void setHost(ScriptHost *host);
    ScriptHost &host() { return *host_; }

    // ---- Operations for the host ----------------------------------------
    // Opens the host's script buffer (not copied; the last 5 bytes of
    // `length` are no script text, fewer than 6 bytes open nothing) with two
    // empty variable tables of the given capacities. An open script is
    // closed first.
    bool open(const char *buffer, int64_t length, int32_t intCapacity, int32_t strCapacity);
    // Frees the variable tables (owned cells and buffers) and forgets the buffer.
    void close();
    bool isOpen() const { return text_ != nullptr; }
    // Defines a variable: bound to the host's `cell` / `buffer` (which holds
    // capacity + 1 bytes), or with null owned by the table. The initial value
    // is stored when asked (for integers) or given (for texts), and always in
    // an owned cell. The index, or -1 for a name that exists or a full table.
    int32_t defineInt(const char *name, int32_t *cell, bool setInitial, int32_t initial);
    int32_t defineStr(const char *name, char *buffer, int32_t capacity, const char *initial);
    // Whether the text contains "#function(" anywhere.
    bool hasFunctions() const;
    // Positions the reader just after the first "#function" header whose
    // name begins with `name`; an empty name is found where the reader is.
    bool findFunction(const char *name);
    // Executes statements from the read position. Returns the command name of
    // a statement for the host (which reads its arguments and calls run()
    // again), the name of the next "#function" header, null after "return",
    // "#return", "Return" and in state 2, and the empty text at the end or
    // after a jump to no label.
    const char *run();
    bool commandIs(const char *name) const;
    const char *commandName() const { return name_; }
    int32_t argCount() const { return argc_; }
    // Argument n as written (n < 0: the whole argument text; out of range: empty).
    const char *argRaw(int32_t n, bool *quoted) const;
    // Argument n as text ("@n" a language text, quoted its text, else the
    // text variable of that name, empty when there is none) and as integer
    // (a leading number, else the integer variable of that name, else 0).
    const char *argText(int32_t n);
    int32_t argInt(int32_t n) const;
    // Variables by name: undefined names read 0 / null / 0, writes to them
    // do nothing; texts are cut to the capacity.
    int32_t getInt(const char *name) const;
    void setInt(const char *name, int32_t value);
    char *getStr(const char *name) const;
    void setStr(const char *name, const char *text);
    int32_t strCapacity(const char *name) const;

    // ---- Interpreter state, restart latch, limits ------------------------
    // 0 running, -1 waiting inside "RunAndWait", positive: a waiting
    // "RunAndWait" gives up. run() resets 1 to 0 and returns at once in
    // state 2 (set when the window closes during a wait).
    int32_t state() const { return state_; }
    void setState(int32_t state) { state_ = state; }
    // True from the start; the clearing form of "ExitWindows" clears it, and
    // only then do its restarting forms act. Survives open and close.
    bool restartLatch() const { return restartLatch_; }
    void setRestartLatch(bool on) { restartLatch_ = on; }
    // Ends a run (as at the end of the script) after this many statements;
    // 0, the default, sets no bound.
    void setStatementLimit(int64_t statements) { statementLimit_ = statements; }
    int64_t position() const { return pos_; }
    bool running() const { return text_ && pos_ >= 0 && pos_ <= len_; }

    // ---- Take-overs: general commands that run() hands to the host -------
    // The host executes these itself instead of the interpreter: one name
    // (at most 32 names of up to 63 characters), or whole families.
    bool handOver(const char *name);
    void handOverFamilies(uint32_t families) { handOverFamilies_ = families; }

    // ---- Services of the command implementations -------------------------
    struct IntVar {
        char *name;
        int32_t *cell;
        bool owned;
    };
    struct StrVar {
        char *name;
        char *buffer;
        int32_t capacity;
        bool owned;
    };
    IntVar *findInt(const char *name) const;
    StrVar *findStr(const char *name) const;
    // Argument n as an integer variable / a string variable (null when none).
    IntVar *intVarArg(int32_t n) const { return n < argc_ ? findInt(args_[n]) : nullptr; }
    StrVar *strVarArg(int32_t n) const { return n < argc_ ? findStr(args_[n]) : nullptr; }
    void setIntArg(int32_t n, int32_t value) const;
    // Copies text into the string variable of argument n (at most its capacity).
    void setStrArg(int32_t n, const char *text) const;
    bool hasArg(int32_t n) const { return n < argc_; }
    // The SetInt/Calc operand rule.
    int32_t operandArg(int32_t n) const;
    static int32_t operandValue(const char *text, const Script &script);
    static int32_t leadingNumber(const char *text);
    int32_t intValue(const char *text) const;
    int32_t intVarCount() const { return intCount_; }
    int32_t strVarCount() const { return strCount_; }
    const IntVar &intVarAt(int32_t i) const { return ints_[i]; }
    const StrVar &strVarAt(int32_t i) const { return strs_[i]; }
    // "Calc" on the current statement.
    void calc();
    // A work area for the commands' texts (5,000 characters).
    char *work() { return work_; }
    static constexpr int32_t kWorkMax = 5000;

private:
    bool readStatement(int32_t *braceDepth, bool *content);
    bool execute(const char **result);
    bool condition();
    void skipGoverned();
    void jump();
    void resetStatement();

    ScriptHost *host_;
    const char *text_ = nullptr;
    int64_t len_ = 0;
    int64_t pos_ = 0;
    bool blockComment_ = false;

    char name_[kNameMax + 1];
    char raw_[kRawMax + 1];
    char area_[kArgAreaMax + 1];
    const char *args_[kArgsMax];
    bool quoted_[kArgsMax];
    int32_t argc_ = 0;

    IntVar *ints_ = nullptr;
    StrVar *strs_ = nullptr;
    int32_t intCapacity_ = 0, strCapacity_ = 0, intCount_ = 0, strCount_ = 0;

    int32_t state_ = 0;
    bool restartLatch_ = true;
    int64_t statementLimit_ = 0;

    static constexpr int kHandOverMax = 32;
    char handOverNames_[kHandOverMax][64];
    int handOverCount_ = 0;
    uint32_t handOverFamilies_ = 0;

    static constexpr int kTextSlots = 8;
    char textSlots_[kTextSlots][1025];
    int textSlot_ = 0;
    char work_[kWorkMax + 1];
};

}  // namespace tavro::setup

// Statements per second of the interpreter on a loop of Calc, if and goto
// statements (goal: at least 2,000,000 per second). Reading and executing a
// statement allocates nothing; this measures the reader, the argument
// evaluation, the variable look-up and the label search together.
#include "script/console_runner.h"
#include "script/script.h"

#include "tavrolib/library.h"

#include <chrono>
#include <cstdio>
#include <string>

int main()
{
    if (!LibraryStartStop(1))
        return 1;
    const std::string text =
        "#function(Bench)\r\n"
        "SetInt(Int_00,0)\r\n"
        "loop:\r\n"
        "Calc(Int_00,+=,1)\r\n"
        "Calc(Int_01,=,Int_00,%,7)\r\n"
        "if(Int_01==3)\r\n"
        "Calc(Int_02,+=,Int_01,*,2)\r\n"
        "if(Int_00<1000000)\r\n"
        "goto(loop)\r\n"
        "return()\r\n"
        "\x1a\x1a\x1a\x1a\x1a";
    tavro::setup::Script script;
    script.open(text.data(), static_cast<int64_t>(text.size()), 64, 64);
    tavro::setup::DefineConsoleVariables(script);
    script.findFunction("Bench");
    auto start = std::chrono::steady_clock::now();
    const char *result = script.run();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Per round: two Calc, two if, goto, and the third Calc on one round in seven.
    double statements = 1000000.0 * 5 + 1000000.0 / 7 + 1;
    std::printf("%s: %.0f statements in %.3f s: %.0f statements per second (Int_00 = %d)\n",
                result ? "returned" : "returned (null)", statements, seconds, statements / seconds,
                script.getInt("Int_00"));
    script.close();
    LibraryStartStop(0);
    return 0;
}

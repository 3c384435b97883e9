// Runs a helper program as a real child process for tests that need two
// processes. The child's standard input and output are pipes, so a test can
// drive it line by line.
#pragma once

#include <string>
#include <vector>

namespace tavro::test {

class ChildProcess {
public:
    // Starts `program` with `args` (argv[0] is the program itself).
    ChildProcess(const std::string &program, const std::vector<std::string> &args);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool started() const { return pid_ > 0; }
    // Writes one line to the child's standard input.
    void sendLine(const std::string &line);
    // Reads one line of the child's standard output (without the newline);
    // empty at end of output.
    std::string readLine();
    // Closes the child's input and waits for it; the exit code, or -1.
    int wait();
    // Whether the child has not ended yet (an ended child is reaped).
    bool running();
    // Kills the child at once and reaps it.
    void kill();

private:
    int pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string pending_;
};

// Path of a helper program built next to the running test binary.
std::string helperPath(const std::string &name);

}  // namespace tavro::test

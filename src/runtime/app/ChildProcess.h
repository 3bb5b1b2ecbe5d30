#pragma once
// Another program run beside the game, for work that must not share the game's process (a
// replay rendered into a video while the game plays on). Its output is read line by line and its
// end noticed without ever waiting, so the frame is not held up. It gets no standard input and
// none of the game's open files, and it is asked to stop if the game ends first.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

class ChildProcess {
public:
    enum class Errors {
        Shared,  ///< its standard error goes where the game's goes (its log joins the game's)
        Kept,    ///< its standard error is kept for ReadErrors()
    };

    enum class Priority {
        Same,   ///< as the game's
        Lower,  ///< below the game's, so the game keeps its frame rate beside it
    };

    /// Starts `program` with `arguments`; throws std::runtime_error when it cannot be started.
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 Errors errors = Errors::Shared, Priority priority = Priority::Same);
    /// A child still running is asked to stop and waited for.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Whole lines written to its standard output since the last call (never waits).
    std::vector<std::string> ReadLines();
    /// What it wrote to its standard error so far (Errors::Kept only; never waits).
    const std::string& ReadErrors();
    /// Its exit code once it has ended (128 + the signal's number when a signal ended it), else
    /// none; never waits.
    std::optional<int> Poll();
    /// Waits for the end and returns the exit code; the output is read meanwhile.
    int Wait();
    /// Asks it to stop (SIGTERM); Poll() or Wait() tell when it has.
    void Stop();

    /// The running executable, to start another copy of it.
    static std::filesystem::path OwnExecutable();

private:
    void Drain();
    int _pid = -1;
    int _out = -1;
    int _err = -1;
    std::string _pending;  ///< output after the last whole line
    std::vector<std::string> _lines;
    std::string _errors;
    std::optional<int> _exitCode;
};

}  // namespace runtime

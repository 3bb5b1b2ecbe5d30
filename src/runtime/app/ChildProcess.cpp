/*
 * Starts a program with fork and exec and follows it through pipes that never block the caller.
 * Draining moves whatever the pipes hold into buffers and splits standard output into lines;
 * reading, polling and waiting all go through it. The exit code is collected once and kept, and
 * later calls rely on it to know that the process is gone.
 */
#include "runtime/app/ChildProcess.h"

#include <fmt/format.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace runtime {

namespace {

std::runtime_error SystemError(std::string_view what) { return std::runtime_error(fmt::format("{}: {}", what, std::strerror(errno))); }

// Reads what `fd` holds now into `into`; false once the other end has closed.
bool ReadAvailable(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            into.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // EAGAIN means the pipe is empty but still open; end of file and other errors return
        // false, and Drain then closes the descriptor.
        return got < 0 && errno == EAGAIN;
    }
}

void CloseIfOpen(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments, Errors errors,
                           Priority priority) {
    // Everything the child needs is made before the fork: after it, only calls that are safe in
    // a copy of a threaded process.
    const std::string path = program.string();
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Pointers are taken only once `argv` is complete, since growing the vector could move the
    // strings. The null entry ends the list for execv.
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    // An `err` of -1 marks shared errors, and the later steps skip it.
    int out[2], err[2] = {-1, -1};
    if (pipe2(out, O_CLOEXEC) != 0) throw SystemError("cannot make a pipe");
    if (errors == Errors::Kept && pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        throw SystemError("cannot make a pipe");
    }
    const pid_t parent = getpid();
    _pid = fork();
    if (_pid < 0) {
        for (int fd : {out[0], out[1], err[0], err[1]})
            if (fd >= 0) close(fd);
        throw SystemError("cannot start " + path);
    }
    if (_pid == 0) {
        // Linux sends this signal when the thread that forked ends, so start children from a
        // thread that lives as long as they should.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);  // the game ended before the line above
        if (priority == Priority::Lower) setpriority(PRIO_PROCESS, 0, 10);  // no worse than the same, if refused
        const int none = open("/dev/null", O_RDONLY);
        dup2(none, STDIN_FILENO);
        // Copies made by dup2 lose the close-on-exec flag, so the standard streams survive execv
        // while everything from 3 up is closed.
        dup2(out[1], STDOUT_FILENO);
        if (err[1] >= 0) dup2(err[1], STDERR_FILENO);
        close_range(3, ~0U, 0);
        execv(path.c_str(), pointers.data());
        // Reached only if execv failed. The parent sees this as exit code 127, not as an
        // exception, and _exit skips the game's own exit handlers.
        _exit(127);
    }
    // While the parent kept this write end open, the read end would never report end of file.
    close(out[1]);
    _out = out[0];
    fcntl(_out, F_SETFL, fcntl(_out, F_GETFL) | O_NONBLOCK);
    if (err[1] >= 0) {
        close(err[1]);
        _err = err[0];
        fcntl(_err, F_SETFL, fcntl(_err, F_GETFL) | O_NONBLOCK);
    }
}

// Polling first collects a child that has already ended; otherwise waiting after the stop request
// leaves no zombie, but lasts as long as the child takes to end.
ChildProcess::~ChildProcess() {
    if (!Poll()) {
        Stop();
        Wait();
    }
    CloseIfOpen(_out);
    CloseIfOpen(_err);
}

void ChildProcess::Drain() {
    if (_out >= 0 && !ReadAvailable(_out, _pending)) CloseIfOpen(_out);
    if (_err >= 0 && !ReadAvailable(_err, _errors)) CloseIfOpen(_err);
    // From "ab\ncd" the line "ab" is queued and "cd" stays pending until its newline arrives.
    for (std::size_t end; (end = _pending.find('\n')) != std::string::npos;) {
        _lines.push_back(_pending.substr(0, end));
        _pending.erase(0, end + 1);
    }
}

std::vector<std::string> ChildProcess::ReadLines() {
    Drain();
    // Hands the lines over and leaves the queue empty, so each is returned once; the error text,
    // by contrast, accumulates.
    return std::exchange(_lines, {});
}

const std::string& ChildProcess::ReadErrors() {
    Drain();
    return _errors;
}

std::optional<int> ChildProcess::Poll() {
    // A process can be reaped only once, so the stored code answers every later call.
    if (_exitCode || _pid < 0) return _exitCode;
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) != _pid) return std::nullopt;
    // A child ended by SIGTERM, signal 15, gives 143.
    _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Picks up what the child wrote just before it ended.
    Drain();
    return _exitCode;
}

int ChildProcess::Wait() {
    while (!Poll()) {
        // A child blocked on a full pipe would never end, so its output is read between checks 2
        // ms apart.
        Drain();
        usleep(2000);
    }
    return *_exitCode;
}

void ChildProcess::Stop() {
    // After reaping, the system may give the same pid to another process, so no signal is sent
    // then.
    if (!_exitCode && _pid > 0) kill(_pid, SIGTERM);
}

std::filesystem::path ChildProcess::OwnExecutable() { return std::filesystem::read_symlink("/proc/self/exe"); }

}  // namespace runtime

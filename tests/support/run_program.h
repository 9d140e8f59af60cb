// Running another program from a test (an oracle that reads back what the
// program wrote, a PDF tool): what it printed, and, when it failed, a line
// that says which program failed, how, and what it said on standard error,
// for the test's failure message.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct ProgramRun {
    bool ok = false;     // ran and exited with 0
    int exitCode = -1;   // -1 when it did not start, was killed or timed out
    std::string out;     // its standard output
    std::string errors;  // its standard error
    std::string failure; // "" when ok; else the command, what went wrong and its errors
};

// Runs program with the arguments (no shell), within the seconds.
ProgramRun RunProgramFor(const std::string& program, const std::vector<std::string>& arguments, int seconds = 120);

// Waits up to the seconds for a child this process forked to end, and kills
// it past them: a watchdog, not a measure. Its wait status; `inTime` says
// whether it ended by itself.
int EndedWithin(pid_t child, int seconds, bool* inTime = nullptr);

// Looks at the condition every 10 ms until it holds or the seconds have
// passed by the clock, however slowly a busy machine runs the looks: a
// bound for a wait that would never end, not a measure. Whether it held.
bool HoldsWithin(const std::function<bool()>& condition, int seconds);
// Whether a child this process forked still runs (it is not reaped here).
bool StillRunning(pid_t child);

// Starts a program that serves a test (a print scheduler, a printer) in the
// background, without a shell: its input empty, its output and errors into
// the log file, in a process group of its own, and killed as this process
// ends, however that ends. A non-empty environment is the program's whole
// environment; else it has this process's. Its process id, or -1 with
// errno saying why.
pid_t StartServing(const std::vector<std::string>& words, const std::string& log,
                   const std::vector<std::string>& environment = {});

// Waits, at most the seconds, until the served child takes connections
// (`accepts`), looking every 20 ms. False when it ended first (it is
// reaped, and *ended is set) or the seconds passed (it still runs).
bool ReadyWithin(pid_t child, const std::function<bool()>& accepts, int seconds, bool* ended);

// Runs the program (arguments[0] the path) with `ignored` set aside (-1:
// none) and its standard error into the file `errors`; sends `signal` once
// `ready` holds. How it ended (a wait status), or -1 when it never got
// ready: it ended first, or two minutes passed.
int SignalledOnceReady(const std::vector<std::string>& arguments, int ignored, int signal, const std::string& errors,
                       const std::function<bool(pid_t)>& ready);

// A `ready` for SignalledOnceReady: the program waits for the user, its
// main thread seen waiting in poll at every look for a third of a second,
// by the clock, however few looks a busy machine allows.
std::function<bool(pid_t)> WaitingForTheUser();

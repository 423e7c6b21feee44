/*
 * Times two commands or two functions against each other and turns the times into summary rows and
 * a table. Each comparing function hands Alternate a closure that does one run of one side;
 * Alternate orders the runs, drops the warm-up and reduces the rest to medians and a ratio. Shell
 * commands all end up in RunWithOutput, whose negative result means failure for every caller above
 * it. SummaryTable later reads the rows of SummaryRow back from a log, so the two must agree on
 * the field layout.
 */
#include "tools/benchcompare/benchcompare.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace benchcompare {

namespace {

// An empty command counts as done, so a side without a prepare step needs no special case.
bool RunUntimed(const std::string& command)
{
    return command.empty() || RunTimed(command) >= 0;
}

// One timed run of a side, its prepare first; false when either failed.
bool RunSide(const Side& side, std::vector<double>* times, std::string* error)
{
    // The prepare step runs before the clock of the side's own run starts, so its cost stays out
    // of the result.
    if (!RunUntimed(side.prepare)) {
        *error = side.prepare;
        return false;
    }
    const double ms = RunTimed(side.run);
    if (ms < 0) {
        *error = side.run;
        return false;
    }
    times->push_back(ms);
    return true;
}

// Empty fields are kept, so "a\t\tb" gives three parts and an empty line gives one; SummaryTable
// relies on this when it counts fields.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return parts;
        start = tab + 1;
    }
}

// The format must take exactly one double; text beyond 63 characters is cut.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The command through /bin/sh -c with its standard output on fd: the
// milliseconds it took, negative when it did not exit with 0.
double RunWithOutput(const std::string& command, int fd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A negative fd means the output is not wanted and goes to /dev/null; standard error is left
    // alone in both cases.
    if (fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, fd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // posix_spawn takes pointers to non-const characters, hence the local arrays and the copy of
    // the command.
    char sh[] = "/bin/sh", c[] = "-c";
    std::string text = command;
    char* argv[] = {sh, c, &text[0], nullptr};
    // The clock starts before the spawn, so the start of the shell is part of the time, for both
    // sides alike.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number instead of setting -1, so anything but 0 is a failure.
    if (spawned != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child's status is there.
    while (waitpid(pid, &status, 0) < 0) {
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A command killed by a signal fails here as well, not just one with a non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

}  // namespace

double RunTimed(const std::string& command)
{
    return RunWithOutput(command, -1);
}

// Returns what RunWithOutput returns, and fills output even when the command failed; output is
// empty when no temporary file could be made.
double RunCaptured(const std::string& command, std::string* output)
{
    output->clear();
    // A file, not a pipe: processes the command leaves behind (Wine's
    // server) may hold its output open long after it ended.
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/benchcompare-XXXXXX";
    const int fd = mkstemp(&path[0]);
    if (fd < 0)
        return -1;
    // The name goes at once while the open descriptor keeps the file alive, so nothing is left on
    // disk whichever way the run ends.
    unlink(path.c_str());
    const double ms = RunWithOutput(command, fd);
    char buffer[4096];
    ssize_t n = 0;
    // The child wrote through a duplicate of this descriptor, which shares its offset, so without
    // the rewind the read would start at the end of the output.
    lseek(fd, 0, SEEK_SET);
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        output->append(buffer, static_cast<size_t>(n));
    close(fd);
    return ms;
}

// Takes the first well-formed "figure=number" word and leaves ms alone when there is none. In
// "preload=3 load=12.5" the figure "load" is first found inside "preload", skipped because no
// blank precedes it, and then read as 12.5; "load=12ms" is refused for its tail.
bool ReportedFigure(const std::string& output, const std::string& figure, double* ms)
{
    const std::string key = figure + "=";
    size_t at = 0;
    while ((at = output.find(key, at)) != std::string::npos) {
        const bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(output[at - 1]));
        at += key.size();
        if (!wordStart)
            continue;
        const char* begin = output.c_str() + at;
        char* end = nullptr;
        const double value = std::strtod(begin, &end);
        const bool wordEnd = *end == '\0' || std::isspace(static_cast<unsigned char>(*end));
        // strtod also accepts "inf" and "nan", which would spoil the medians.
        if (end != begin && wordEnd && std::isfinite(value)) {
            *ms = value;
            return true;
        }
    }
    return false;
}

// Works on its own copy, so the caller's runs keep their order. For 5, 1, 3, 10 the middle two are
// 3 and 5, giving 4.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

namespace {

// A warm-up of each, then the alternating pairs; run(side, times) is one
// run of side 0 (ours) or 1 (the peer) that puts its time of each figure
// into times (count of them; the warm-up's are left out).
std::vector<Result> Alternate(int pairs, size_t count,
                              const std::function<bool(int, std::vector<double>*, std::string*)>& run)
{
    std::vector<Result> results(count);
    std::string error;
    std::vector<double> times;
    auto once = [&](int side, bool kept) {
        times.clear();
        if (!run(side, &times, &error) || times.size() != count)
            return false;
        // The size check above makes times[i] valid for every figure; a warm-up run passes the
        // same checks but stores nothing.
        for (size_t i = 0; kept && i < count; ++i)
            (side == 0 ? results[i].ours : results[i].peer).push_back(times[i]);
        return true;
    };
    // One failed run ends the whole comparison, and every figure's result carries the same error.
    auto failed = [&] {
        for (Result& result : results)
            result.error = error;
        return results;
    };
    // A caller can ask for more pairs than kMinPairs but not for fewer.
    pairs = std::max(pairs, kMinPairs);
    // The warm-up: both programs and their files in the cache.
    if (!once(0, false) || !once(1, false))
        return failed();
    for (int pair = 0; pair < pairs; ++pair) {
        // Pair 0 runs ours then the peer, pair 1 the peer then ours, so neither side gains from
        // going second each time.
        const int first = pair % 2;  // ours first in even pairs
        if (!once(first, true) || !once(1 - first, true))
            return failed();
    }
    for (Result& result : results) {
        result.oursMs = Median(result.ours);
        result.peerMs = Median(result.peer);
        // A peer median of 0 gives ratio 0 instead of a division by zero.
        result.ratio = result.peerMs > 0 ? result.oursMs / result.peerMs : 0;
        result.ok = true;
    }
    return results;
}

}  // namespace

Result Compare(const Side& ours, const Side& peer, int pairs)
{
    return Alternate(pairs, 1, [&](int side, std::vector<double>* times, std::string* error) {
        return RunSide(side == 0 ? ours : peer, times, error);
    })[0];
}

Result CompareInProcess(const std::function<bool()>& ours, const std::function<bool()>& peer, int pairs)
{
    return Alternate(pairs, 1, [&](int side, std::vector<double>* times, std::string* error) {
        const auto start = std::chrono::steady_clock::now();
        // There is no command text to report here, so the error names the side that returned
        // false.
        if (!(side == 0 ? ours : peer)()) {
            *error = side == 0 ? "ours" : "peer";
            return false;
        }
        times->push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        return true;
    })[0];
}

// The results come in the order of figures. With no figures the returned vector is empty, so a
// caller must not look at its first element then.
std::vector<Result> CompareReported(const Side& ours, const Side& peer, const std::vector<std::string>& figures,
                                    int pairs)
{
    return Alternate(pairs, figures.size(), [&](int s, std::vector<double>* times, std::string* error) {
        const Side& side = s == 0 ? ours : peer;
        std::string output;
        if (!RunUntimed(side.prepare)) {
            *error = side.prepare;
            return false;
        }
        // Only the sign of the process's own time matters here; the times kept are those the
        // program printed.
        if (RunCaptured(side.run, &output) < 0) {
            *error = side.run;
            return false;
        }
        for (const std::string& figure : figures) {
            double ms = 0;
            if (!ReportedFigure(output, figure, &ms)) {
                *error = side.run + " (no " + figure + "=)";
                return false;
            }
            times->push_back(ms);
        }
        return true;
    });
}

// Six fields split by tabs. A tab inside operation would make a seventh, and SummaryTable would
// pass over the row.
std::string SummaryRow(const std::string& operation, double oursMs, double peerMs, double target)
{
    const double ratio = peerMs > 0 ? oursMs / peerMs : 0;
    return "summary\t" + operation + "\t" + Format("%.1f", oursMs) + "\t" + Format("%.1f", peerMs) + "\t" +
           Format("%.3f", ratio) + "\t" + Format("%.2f", target);
}

std::string SummaryRow(const std::string& operation, const Result& result, double target)
{
    return SummaryRow(operation, result.oursMs, result.peerMs, target);
}

std::string RunsLine(const Result& result)
{
    std::string line = "ours ms:";
    for (double t : result.ours)
        line += Format(" %.1f", t);
    line += "  peer ms:";
    for (double t : result.peer)
        line += Format(" %.1f", t);
    return line;
}

// The k in t ~ n^k through two measurements: from n 1000 to 2000 with t 10 to 40 it is log 4 / log
// 2 = 2. Sizes or times that are not positive, or equal sizes, have no such exponent and give 0.
double GrowthExponent(double n1, double t1, double n2, double t2)
{
    if (n1 <= 0 || n2 <= 0 || t1 <= 0 || t2 <= 0 || n1 == n2)
        return 0;
    return std::log(t2 / t1) / std::log(n2 / n1);
}

std::string SummaryTable(std::istream& log)
{
    std::ostringstream out;
    char line[256];
    std::snprintf(line, sizeof line, "%-52s %10s %10s %7s %7s  %s\n", "operation", "ours ms", "peer ms", "ratio",
                  "target", "");
    out << line;
    int rows = 0, targets = 0, met = 0;
    std::string text;
    while (std::getline(log, text)) {
        // A log with CRLF line ends would otherwise leave the carriage return in the target field.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.compare(0, 8, "summary\t") != 0)
            continue;
        const std::vector<std::string> parts = SplitTabs(text);
        if (parts.size() != 6)
            continue;
        const double ratio = std::atof(parts[4].c_str());
        const double target = std::atof(parts[5].c_str());
        const char* verdict = "";
        // A target of 0 or less means none was set: the row is listed with "none" and left out of
        // the targets count. Otherwise the ratio as printed decides, so 1.250 against 1.25 is met.
        if (target > 0) {
            ++targets;
            verdict = ratio <= target ? "met" : "not met";
            met += ratio <= target;
        }
        std::snprintf(line, sizeof line, "%-52s %10s %10s %7s %7s  %s\n", parts[1].c_str(), parts[2].c_str(),
                      parts[3].c_str(), parts[4].c_str(), target > 0 ? parts[5].c_str() : "none", verdict);
        out << line;
        ++rows;
    }
    std::snprintf(line, sizeof line, "%d of %d targets met (%d rows)\n", met, targets, rows);
    out << line;
    return out.str();
}

}  // namespace benchcompare

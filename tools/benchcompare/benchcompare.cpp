#include "tools/benchcompare/benchcompare.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace benchcompare {

namespace {

bool RunUntimed(const std::string& command)
{
    return command.empty() || RunTimed(command) >= 0;
}

// One timed run of a side, its prepare first; false when either failed.
bool RunSide(const Side& side, std::vector<double>* times, std::string* error)
{
    if (!RunUntimed(side.prepare)) {
        *error = side.prepare;
        return false;
    }
    const double ms = RunTimed(side.run);
    if (ms < 0) {
        *error = side.run;
        return false;
    }
    if (times)
        times->push_back(ms);
    return true;
}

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

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

double RunTimed(const std::string& command)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char sh[] = "/bin/sh", c[] = "-c";
    std::string text = command;
    char* argv[] = {sh, c, &text[0], nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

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
// timed run of side 0 (ours) or 1 (the peer).
Result Alternate(int pairs, const std::function<bool(int, std::vector<double>*, std::string*)>& run)
{
    Result result;
    pairs = std::max(pairs, kMinPairs);
    // The warm-up: both programs and their files in the cache.
    if (!run(0, nullptr, &result.error) || !run(1, nullptr, &result.error))
        return result;
    for (int pair = 0; pair < pairs; ++pair) {
        const int first = pair % 2;  // ours first in even pairs
        if (!run(first, first == 0 ? &result.ours : &result.peer, &result.error) ||
            !run(1 - first, first == 0 ? &result.peer : &result.ours, &result.error))
            return result;
    }
    result.oursMs = Median(result.ours);
    result.peerMs = Median(result.peer);
    result.ratio = result.peerMs > 0 ? result.oursMs / result.peerMs : 0;
    result.ok = true;
    return result;
}

}  // namespace

Result Compare(const Side& ours, const Side& peer, int pairs)
{
    return Alternate(pairs, [&](int side, std::vector<double>* times, std::string* error) {
        return RunSide(side == 0 ? ours : peer, times, error);
    });
}

Result CompareInProcess(const std::function<bool()>& ours, const std::function<bool()>& peer, int pairs)
{
    return Alternate(pairs, [&](int side, std::vector<double>* times, std::string* error) {
        const auto start = std::chrono::steady_clock::now();
        if (!(side == 0 ? ours : peer)()) {
            *error = side == 0 ? "ours" : "peer";
            return false;
        }
        if (times)
            times->push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        return true;
    });
}

std::string SummaryRow(const std::string& operation, double oursMs, double peerMs, double target)
{
    const double ratio = peerMs > 0 ? oursMs / peerMs : 0;
    return "summary\t" + operation + "\t" + Format("%.1f", oursMs) + "\t" + Format("%.1f", peerMs) + "\t" +
           Format("%.2f", ratio) + "\t" + Format("%.2f", target);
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

#pragma once
// Comparisons for make bench: our program and its peer, each a whole
// process started the same way (/bin/sh -c), timed from the start to the
// end of the process. One warm-up run of each, then alternating pairs
// (ours first in even pairs, the peer first in odd ones); each side's time
// is the median of its runs. A side's prepare command runs untimed before
// each of its runs (a fresh store, an empty target folder).
//
// Every comparison prints one summary row,
//   summary<TAB>operation<TAB>ours ms<TAB>peer ms<TAB>ratio<TAB>target
// which tools/run-bench.sh collects from all benchmarks into one table at
// the end (ratio <= target: met). A target of 0 is shown as none.
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace benchcompare {

struct Side {
    std::string run;      // timed
    std::string prepare;  // untimed, before each run; may be empty
};

struct Result {
    bool ok = false;
    std::string error;         // the command that failed
    std::vector<double> ours;  // ms of each timed run, warm-up left out
    std::vector<double> peer;
    double oursMs = 0;  // medians
    double peerMs = 0;
    double ratio = 0;  // oursMs / peerMs
};

const int kMinPairs = 5;

// Runs the comparison with at least kMinPairs pairs.
Result Compare(const Side& ours, const Side& peer, int pairs = kMinPairs);

// The same for two pieces of work in this process (both sides in process):
// each returns false when it failed; error is then "ours" or "peer".
Result CompareInProcess(const std::function<bool()>& ours, const std::function<bool()>& peer,
                        int pairs = kMinPairs);

// The same for two programs that time their work inside their process
// (both sides in process, each its own program): a run's time for each of
// the figures is what the command prints as the word "<figure>=<ms>", not
// the time of the process. One result per figure, all from the same runs;
// a run that exits non-zero or prints no such word for a figure fails the
// comparison (error: the command, and the figure it did not print).
std::vector<Result> CompareReported(const Side& ours, const Side& peer, const std::vector<std::string>& figures,
                                    int pairs = kMinPairs);

// The number after "<figure>=" in a word of the output (words apart by
// white space); false when no word starts so or the number is not one.
bool ReportedFigure(const std::string& output, const std::string& figure, double* ms);

// One command through /bin/sh -c, its standard output discarded: the
// milliseconds it took, or a negative value when it did not exit with 0.
double RunTimed(const std::string& command);
// The same with its standard output kept in *output.
double RunCaptured(const std::string& command, std::string* output);

double Median(std::vector<double> values);

// The summary row (no line end).
std::string SummaryRow(const std::string& operation, double oursMs, double peerMs, double target);
// The row of a comparison, and a line of its runs for the log.
std::string SummaryRow(const std::string& operation, const Result& result, double target);
std::string RunsLine(const Result& result);

// The exponent k of t ~ n^k between two sizes.
double GrowthExponent(double n1, double t1, double n2, double t2);

// The table of every summary row in a log: operation, ours, peer, ratio,
// target, met / not met; then how many targets were met.
std::string SummaryTable(std::istream& log);

}  // namespace benchcompare

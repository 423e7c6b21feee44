/*
 * Compares timed runs of two sides, with small shell commands or lambdas standing in for the real
 * programs. They leave a letter per run, so one string shows the order of warm-up, prepare steps
 * and alternating pairs, and where a failure stopped it. Other tests take figures from the printed
 * output, check how processes end, and cover the arithmetic behind the results. The summary test
 * feeds rows written by SummaryRow back into SummaryTable, so the two have to agree on the format.
 */
#include "tools/benchcompare/benchcompare.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A log file the fake programs append their letter to, so the order of the
// runs shows; removed at the end.
class RunLog {
public:
    // The process id keeps test programs running side by side apart. An old file is removed first
    // because the commands only append to it.
    RunLog() : m_path("benchcompare_" + std::to_string(getpid()) + ".log") { std::remove(m_path.c_str()); }
    ~RunLog() { std::remove(m_path.c_str()); }
    // printf adds no newline, so the letters of successive runs join into one string.
    std::string Append(const char* letter) const { return std::string("printf ") + letter + " >> " + m_path; }
    std::string Text() const
    {
        std::ifstream in(m_path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string m_path;
};

TEST(BenchCompare, WarmsUpThenAlternatesPairsEachRunAfterItsPrepare)
{
    RunLog log;
    // A side is its timed command followed by its prepare command: the small letter marks the run,
    // the capital its preparation.
    const benchcompare::Side ours{log.Append("o"), log.Append("O")};
    const benchcompare::Side peer{log.Append("p"), log.Append("P")};
    const benchcompare::Result r = benchcompare::Compare(ours, peer, 6);
    ASSERT_TRUE(r.ok) << r.error;
    // Warm-up, then ours first in even pairs, the peer first in odd ones.
    EXPECT_EQ(log.Text(), "OoPp"
                          "OoPp"
                          "PpOo"
                          "OoPp"
                          "PpOo"
                          "OoPp"
                          "PpOo");
    EXPECT_EQ(r.ours.size(), 6u);
    EXPECT_EQ(r.peer.size(), 6u);
    // The reported time is the median of the measured runs. The warm-up is left out, so six pairs
    // give six values a side although seven groups are logged.
    EXPECT_EQ(r.oursMs, benchcompare::Median(r.ours));
    EXPECT_GT(r.oursMs, 0);
    EXPECT_DOUBLE_EQ(r.ratio, r.oursMs / r.peerMs);
}

TEST(BenchCompare, NeverFewerThanFivePairs)
{
    RunLog log;
    // One pair is asked for and five are run, which with the warm-up makes six groups. An empty
    // prepare command leaves no trace in the log.
    const benchcompare::Result r = benchcompare::Compare({log.Append("o"), ""}, {log.Append("p"), ""}, 1);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.ours.size(), 5u);
    EXPECT_EQ(log.Text(), "op"
                          "op"
                          "po"
                          "op"
                          "po"
                          "op");
}

TEST(BenchCompare, AFailingCommandEndsTheComparisonAndIsNamed)
{
    RunLog log;
    // The error is the exact text of the command that failed, be it a timed run or a prepare step.
    // In the second case the run itself would succeed, but its preparation does not.
    const struct {
        benchcompare::Side ours, peer;
        std::string failed;
    } cases[] = {
        {{"true", ""}, {"exit 3", ""}, "exit 3"},
        {{"true", "false"}, {"true", ""}, "false"},
        {{log.Append("o"), ""}, {"test -s " + std::string("no-such-file"), ""}, "test -s no-such-file"},
    };
    for (const auto& c : cases) {
        const benchcompare::Result r = benchcompare::Compare(c.ours, c.peer);
        EXPECT_FALSE(r.ok) << c.failed;
        EXPECT_EQ(r.error, c.failed);
    }
    // The failing peer stopped the comparison right after the warm-up's first run.
    EXPECT_EQ(log.Text(), "o");
}

TEST(BenchCompare, InProcessAlternatesAndStopsAtAFailure)
{
    std::string order;
    // Without a pair count the default is the minimum of five, again after a warm-up. A callback
    // reports success by returning true.
    benchcompare::Result r = benchcompare::CompareInProcess([&] { order += 'o'; return true; },
                                                            [&] { order += 'p'; return true; });
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(order, "op"
                     "op"
                     "po"
                     "op"
                     "po"
                     "op");
    EXPECT_EQ(r.peer.size(), 5u);
    order.clear();
    // The length is tested after the letter is added: ours passes at 1 and 3. In the second pair
    // the peer goes first and makes it 5, so ours fails at 6.
    r = benchcompare::CompareInProcess([&] { order += 'o'; return order.size() < 4; },
                                       [&] { order += 'p'; return true; });
    EXPECT_FALSE(r.ok);
    // A callback has no command text to show, so the side's name serves as the error.
    EXPECT_EQ(r.error, "ours");
    EXPECT_EQ(order, "op"
                     "op"
                     "po");
}

TEST(BenchCompare, ReportedFiguresComeFromEachRunsOutputInAlternatingPairs)
{
    RunLog log;
    // The peer ends its line as a Windows program under Wine does.
    const benchcompare::Side ours{log.Append("o") + " && echo 'dpi=75 first=12.5 warm=3'", log.Append("O")};
    // The doubled backslashes leave the escapes for the shell's printf to expand. The carriage
    // return then follows 2.5 directly and must not spoil the number.
    const benchcompare::Side peer{log.Append("p") + " && printf 'first=10 size=9x9 warm=2.5\\r\\n'", ""};
    const std::vector<benchcompare::Result> r = benchcompare::CompareReported(ours, peer, {"first", "warm"});
    ASSERT_EQ(r.size(), 2u);
    ASSERT_TRUE(r[0].ok && r[1].ok) << r[0].error;
    // Just one side has a prepare step here, and it stays right before its own run when the order
    // turns: Oop, then pOo.
    EXPECT_EQ(log.Text(), "Oop"
                          "Oop"
                          "pOo"
                          "Oop"
                          "pOo"
                          "Oop");
    // Six runs printed the figure, but the warm-up's is dropped, leaving five. The ratio is ours
    // over the peer, 12.5 / 10 = 1.25.
    EXPECT_EQ(r[0].ours, std::vector<double>(5, 12.5));
    EXPECT_EQ(r[0].peer, std::vector<double>(5, 10));
    EXPECT_DOUBLE_EQ(r[0].ratio, 1.25);
    EXPECT_EQ(r[1].oursMs, 3);
    EXPECT_EQ(r[1].peerMs, 2.5);
}

TEST(BenchCompare, ReportedComparisonFailsOnAFailedRunOrAMissingFigure)
{
    // Three ways to fail: a figure not printed, both figures printed but a non-zero exit code, and
    // a value that is no number. The first and last name the figure after the command; the exit
    // code names the command alone.
    const struct {
        std::string ours, peer, failed;
    } cases[] = {
        {"echo first=1 warm=2", "echo first=1", "echo first=1 (no warm=)"},
        {"echo first=1 warm=2; exit 1", "echo first=1 warm=2", "echo first=1 warm=2; exit 1"},
        {"echo first=1 warm=x", "echo first=1 warm=2", "echo first=1 warm=x (no warm=)"},
    };
    for (const auto& c : cases) {
        const std::vector<benchcompare::Result> r = benchcompare::CompareReported({c.ours, ""}, {c.peer, ""},
                                                                                  {"first", "warm"});
        // One failure marks every figure's result, so "first" fails too although it was printed
        // properly.
        for (const benchcompare::Result& figure : r) {
            EXPECT_FALSE(figure.ok) << c.failed;
            EXPECT_EQ(figure.error, c.failed);
        }
    }
}

TEST(BenchCompare, ReportedFigureIsAWholeWordAndANumber)
{
    // The name has to begin a word, so firsts= and xfirst= do not count. The value has to be a
    // finite number up to the end of its word, which rules out 2ms, nan and an empty value.
    const struct {
        const char* output;
        bool found;
        double ms;
    } cases[] = {
        {"first=2.5", true, 2.5},
        {"dpi=75 size=900x1273 first=12.25 warm=3", true, 12.25},
        {"firsts=1 xfirst=2 first=3", true, 3},
        {"line one\nfirst=7\r\n", true, 7},
        {"xfirst=2", false, 0},
        {"first=", false, 0},
        {"first=2ms", false, 0},
        {"first=nan", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        // The -1 must survive when nothing is found: a failed lookup leaves the caller's variable
        // alone.
        double ms = -1;
        EXPECT_EQ(benchcompare::ReportedFigure(c.output, "first", &ms), c.found) << c.output;
        EXPECT_EQ(ms, c.found ? c.ms : -1) << c.output;
    }
}

TEST(BenchCompare, RunCapturedKeepsTheOutputAndDoesNotWaitForWhatTheCommandLeftRunning)
{
    std::string output;
    EXPECT_GE(benchcompare::RunCaptured("echo shown", &output), 0);
    EXPECT_EQ(output, "shown\n");
    // The output is kept although the command fails, and it replaces the text of the call before
    // instead of adding to it.
    EXPECT_LT(benchcompare::RunCaptured("echo partial; exit 2", &output), 0);
    EXPECT_EQ(output, "partial\n");
    // A process left behind with the output open, as Wine's server is: the
    // run ends with the command, not with it.
    const double ms = benchcompare::RunCaptured("sleep 60 & echo $!", &output);
    // The shell's $! is the process id of the sleep left in the background.
    const long left = std::atol(output.c_str());
    // With no id printed atol gives 0, and kill with 0 would signal the test's whole process
    // group.
    if (left > 0)
        kill(static_cast<pid_t>(left), SIGKILL);
    EXPECT_GE(ms, 0);
    // Half a minute is ample for a slow machine, yet well below the 60 seconds a wait for the
    // sleep would take.
    EXPECT_LT(ms, 30000);
}

TEST(BenchCompare, RunTimedDiscardsOutputAndReportsTheExitCode)
{
    EXPECT_GE(benchcompare::RunTimed("echo not shown"), 0);
    EXPECT_LT(benchcompare::RunTimed("exit 1"), 0);
    // $$ is the shell itself, so it dies by a signal without an exit code; that has to count as a
    // failure as well.
    EXPECT_LT(benchcompare::RunTimed("kill -9 $$"), 0);
}

TEST(BenchCompare, MedianOfOddAndEvenCounts)
{
    EXPECT_EQ(benchcompare::Median({5, 1, 9}), 5);
    // Sorted, the values are 1, 2, 4, 9, and the median is the mean of the middle two, (2 + 4) / 2
    // = 3. No values give 0.
    EXPECT_EQ(benchcompare::Median({4, 1, 9, 2}), 3);
    EXPECT_EQ(benchcompare::Median({}), 0);
}

TEST(BenchCompare, GrowthExponent)
{
    // The exponent is log(time ratio) / log(size ratio). Ten times the rows in ten times the time
    // gives 1; twice the rows in four times the time gives log 4 / log 2 = 2.
    EXPECT_NEAR(benchcompare::GrowthExponent(1000, 10, 10000, 100), 1.0, 1e-9);
    EXPECT_NEAR(benchcompare::GrowthExponent(1000, 1, 2000, 4), 2.0, 1e-9);
    // A time of zero has no usable ratio, so the result is 0 instead of infinity.
    EXPECT_EQ(benchcompare::GrowthExponent(1000, 0, 2000, 4), 0);
}

TEST(BenchCompare, SummaryTableTakesEveryRowOfTheLogAndJudgesTheTarget)
{
    std::stringstream log;
    // A row counts if "summary" is its first field and all its fields are there. The heading, the
    // line with "summary" in second place and the short row are therefore skipped, while a Windows
    // line end is accepted.
    log << "== csvimport_bench\n"
        << benchcompare::SummaryRow("csv import 100000 rows", 150, 100, 1.5) << "\n"
        << "some other output\tsummary\n"
        << benchcompare::SummaryRow("restore", 120, 100, 1.0) << "\r\n"
        // 1.2030: above its target, though it shows as 1.20 to two places.
        << benchcompare::SummaryRow("start-up", 133.3, 110.8, 1.2) << "\n"
        << "summary\tstore insert\t10.0\t20.0\t0.50\t0\n"
        << "summary\ttoo\tfew\tparts\n";
    const std::string table = benchcompare::SummaryTable(log);
    std::istringstream lines(table);
    std::string header, csv, restore, startup, store, count, rest;
    std::getline(lines, header);
    std::getline(lines, csv);
    std::getline(lines, restore);
    std::getline(lines, startup);
    std::getline(lines, store);
    std::getline(lines, count);
    // Six lines in all: the header, four rows and the count.
    EXPECT_FALSE(std::getline(lines, rest)) << table;
    EXPECT_NE(header.find("ratio"), std::string::npos);
    EXPECT_NE(csv.find("csv import 100000 rows"), std::string::npos);
    EXPECT_NE(csv.find("150.0"), std::string::npos);
    EXPECT_NE(csv.find("1.500"), std::string::npos);
    EXPECT_EQ(csv.substr(csv.size() - 5), "  met");  // at the target is met
    // 120 / 100 is 1.2, above the target of 1.0.
    EXPECT_EQ(restore.substr(restore.size() - 9), "  not met");
    EXPECT_NE(startup.find("1.203"), std::string::npos) << startup;
    EXPECT_EQ(startup.substr(startup.size() - 9), "  not met");
    EXPECT_NE(store.find("none"), std::string::npos);
    // A target of 0 means that none was set, so the row gets no verdict and is left out of the
    // three targets counted below.
    EXPECT_EQ(store.find("met"), std::string::npos);
    EXPECT_EQ(count, "1 of 3 targets met (4 rows)");
}

}  // namespace

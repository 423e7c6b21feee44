// Several processes on one store file, natively: children are forks that
// use the store through their own copy of the global object (the parent
// keeps the file closed while they run).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/store/store_fixture.h"

namespace {

int ExitCodeOf(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}


// Run in a process of its own by the test below: the store is made first
// and keeps its handle open up to the program's end.
TEST(StoreExit, DISABLED_ProgramEndsWithTheStoreOpen)
{
    const char* path = getenv("TABULO_EXIT_STORE");
    ASSERT_NE(path, nullptr);
    GetVarBase().SetPath(path);
    TestContact c;
    Fill(c, 1);
    ASSERT_TRUE(c.Insert());
    ASSERT_TRUE(GetVarBase().GetNextId() == 2);
}

// A program that ends without closing the store: the store closes its file
// at exit before the file system layer it was opened through goes (the
// sanitizers end the child with an error otherwise).
TEST(StoreExit, StoreLeftOpenClosesCleanlyAtProgramEnd)
{
    ScratchDir dir;
    const CString path = dir.Path("kontakte3.vdt");
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("TABULO_EXIT_STORE", path.GetString(), 1);
        if (!freopen("/dev/null", "w", stdout)) _exit(126);
        execl("/proc/self/exe", "store_tests", "--gtest_filter=StoreExit.DISABLED_ProgramEndsWithTheStoreOpen",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    EXPECT_EQ(ExitCodeOf(pid), 0);
    EXPECT_EQ(ReadFileBytes(path).size(), 512u);
}

class StoreProcessTest : public StoreTest {};

TEST_F(StoreProcessTest, TwoWritersAtOnceLoseNothingAndShareNoBlock)
{
    const int kCount = 120;
    ASSERT_FALSE(store().IsOpen());
    pid_t children[2];
    for (int w = 0; w < 2; ++w) {
        children[w] = fork();
        if (children[w] == 0) _exit(WriteAndRewriteContacts(w + 1, kCount));
        ASSERT_GT(children[w], 0);
    }
    for (pid_t pid : children) EXPECT_EQ(ExitCodeOf(pid), 0);

    ExpectBothWritersIntact(kCount);
    EXPECT_EQ(store().GetNextId(), 2u * kCount + 1);
}

TEST_F(StoreProcessTest, BatchedAndSingleWritersAtOnceLoseNothingAndShareNoBlock)
{
    const int kCount = 120;
    for (int single : {0, 1}) {
        SCOPED_TRACE(single);
        store().RemoveFile();
        pid_t children[2];
        for (int w = 0; w < 2; ++w) {
            children[w] = fork();
            // Writer 1 batches 7 at a time; writer 2 too, or one by one.
            if (children[w] == 0) _exit(WriteAndRewriteContacts(w + 1, kCount, w == 1 && single ? 1 : 7));
            ASSERT_GT(children[w], 0);
        }
        for (pid_t pid : children) EXPECT_EQ(ExitCodeOf(pid), 0);
        ExpectBothWritersIntact(kCount);
        EXPECT_EQ(store().GetNextId(), 2u * kCount + 1);
        store().Close();
    }
}

TEST_F(StoreProcessTest, LockHeldByAnotherProcessFailsAfterTheTimeOutWithoutAMessage)
{
    TestContact a;
    Fill(a, 1);
    ASSERT_TRUE(a.Insert());
    int held[2], release[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(release), 0);
    const CString p = path;
    pid_t pid = fork();
    if (pid == 0) {
        // A writer in the middle of a change: the blocks' lock and its
        // journal slot marked running.
        CFile f;
        RunningChange change;
        char state = f.Open(p, CFile::modeReadWrite | CFile::shareDenyNone) && f.LockRange(0, 256 * 3) &&
                             change.Begin(p)
                         ? 'L'
                         : 'E';
        if (write(held[1], &state, 1) != 1) _exit(2);
        char go;
        if (read(release[0], &go, 1) != 1) _exit(3);
        change.End();
        _exit(0);
    }
    ASSERT_GT(pid, 0);
    char state = 0;
    ASSERT_EQ(read(held[0], &state, 1), 1);
    ASSERT_EQ(state, 'L');

    const DWORD start = m_clock.m_now;
    TestContact b;
    Fill(b, 2);
    EXPECT_FALSE(b.Insert());
    EXPECT_GT(m_clock.m_now - start, 4999u);
    TestContact back;
    EXPECT_FALSE(back.Read(a.m_dwId));
    EXPECT_EQ(FileErrorBoxes(), 0);

    ASSERT_EQ(write(release[1], "g", 1), 1);
    EXPECT_EQ(ExitCodeOf(pid), 0);
    EXPECT_TRUE(back.Read(a.m_dwId));
    EXPECT_TRUE(b.Insert());
    for (int fd : {held[0], held[1], release[0], release[1]}) close(fd);
}

// A change whose process died after its entry and part of its write, the
// entry stored through the view of the journal slot (the real OS layer):
// the next open puts the old bytes back.
TEST_F(StoreProcessTest, ChangeOfADeadProcessIsRolledBackFromItsEntry)
{
    for (int i = 1; i <= 3; ++i) {
        TestContact c;
        Fill(c, i, 300);
        ASSERT_TRUE(c.Insert());
    }
    store().Close();
    const std::string before = Bytes();
    ASSERT_GE(before.size(), 5u * 256);
    const CString p = path;
    const pid_t pid = fork();
    if (pid == 0) {
        CFile file;
        ULONGLONG identity[2];
        if (!file.Open(p, CFile::modeReadWrite | CFile::shareDenyNone) || !file.GetIdentity(identity)) _exit(2);
        CVarJournal journal;
        if (!journal.Open(p + ".jnl", [](const CVarJournal::Entry&) { return true; })) _exit(3);
        const std::string old = before.substr(3 * 256, 512), fresh(512, 'N');
        CVarJournal::Region region;
        region.offset = 3 * 256;
        region.length = 512;
        region.oldImage = region.newImage = CVarJournal::imageBytes;
        region.oldBytes = reinterpret_cast<const BYTE*>(old.data());
        region.newBytes = reinterpret_cast<const BYTE*>(fresh.data());
        if (!journal.Begin(identity, before.size(), &region, 1)) _exit(4);
        if (!file.WriteAt(region.offset, fresh.data(), 300)) _exit(5);
        _exit(0);  // the entry never ended
    }
    ASSERT_GT(pid, 0);
    ASSERT_EQ(ExitCodeOf(pid), 0);
    ASSERT_NE(Bytes(), before);
    EXPECT_NE(store().GetNextId(), 0u);  // opens, and so recovers
    store().Close();
    EXPECT_TRUE(Bytes() == before);
}

// One step of the crash test's writer: an insert of one new key, a batch
// of new keys, a rewrite that grows or shrinks a key's record across
// blocks, or a delete.
struct Step {
    enum Kind {
        insert,
        batch,
        grow,
        shrink,
        remove
    } kind;
    int keys[4];      // new keys (insert, batch) or the one key
    int count = 1;    // of keys
    int version = 0;  // of the rewrite
    int note = 0;     // note length written (per key of a batch: note + 97 k)
};

struct Version {
    int version;
    int note;
};
typedef std::map<int, Version> KeyState;  // key -> what its record holds

int Number(int key, int version) { return key * 1000 + version; }

void Apply(const Step& step, KeyState& state)
{
    switch (step.kind) {
    case Step::insert:
    case Step::batch:
        for (int k = 0; k < step.count; ++k) state[step.keys[k]] = {0, step.note + 97 * k};
        break;
    case Step::grow:
    case Step::shrink: state[step.keys[0]] = {step.version, step.note}; break;
    case Step::remove: state.erase(step.keys[0]); break;
    }
}

// A writer's steps from a seed, made as they are asked for: at most about
// 24 live keys, each rewrite crossing a block boundary or more.
class Script {
public:
    explicit Script(unsigned seed) : m_rng(seed) {}
    const Step& At(size_t i)
    {
        while (m_steps.size() <= i) Next();
        return m_steps[i];
    }

private:
    void Next()
    {
        Step step;
        const int live = static_cast<int>(m_state.size());
        const int pick = static_cast<int>(m_rng() % 100);
        const int key = live ? std::next(m_state.begin(), static_cast<long>(m_rng() % live))->first : 0;
        if (live < 3 || (pick < 15 && live < 24)) {
            step.kind = Step::insert;
            step.keys[0] = m_nextKey++;
            step.note = static_cast<int>(m_rng() % 900);
        } else if (pick < 25 && live < 24) {
            step.kind = Step::batch;
            step.count = 1 + static_cast<int>(m_rng() % 4);
            for (int i = 0; i < step.count; ++i) step.keys[i] = m_nextKey++;
            step.note = static_cast<int>(m_rng() % 600);
        } else if (pick < 40 || live >= 24) {
            step.kind = Step::remove;
            step.keys[0] = key;
        } else {
            const Version now = m_state[key];
            const bool grow = now.note < 500 && (now.note < 250 || m_rng() % 2 == 0);
            step.kind = grow ? Step::grow : Step::shrink;
            step.keys[0] = key;
            step.version = now.version + 1;
            step.note = grow ? now.note + 250 + static_cast<int>(m_rng() % 400)
                             : static_cast<int>(m_rng() % (now.note - 249));
        }
        Apply(step, m_state);
        m_steps.push_back(step);
    }

    std::mt19937 m_rng;
    std::vector<Step> m_steps;
    KeyState m_state;
    int m_nextKey = 1;
};

// Child body of the crash test: runs the steps, reporting after each one
// that succeeded its number and the first id it gave or touched.
struct Report {
    int step;
    DWORD id;
};

void RunUntilKilled(int fd, unsigned seed)
{
    SetStoreClock(nullptr);
    Script script(seed);
    std::map<int, DWORD> ids;
    for (size_t i = 0; i < 100000; ++i) {
        const Step& step = script.At(i);
        DWORD id = 0;
        if (step.kind == Step::insert) {
            TestContact c;
            Fill(c, Number(step.keys[0], 0), step.note);
            if (!c.Insert()) _exit(20);
            id = c.m_dwId;
        } else if (step.kind == Step::batch) {
            CVarAppendBatch batch;
            for (int k = 0; k < step.count; ++k) {
                TestContact c;
                Fill(c, Number(step.keys[k], 0), step.note + 97 * k);
                if (!batch.Add(c)) _exit(21);
            }
            if (!GetVarBase().AppendBatch(batch) || batch.GetIds().size() != static_cast<size_t>(step.count)) _exit(21);
            id = batch.GetIds()[0];
        } else {
            id = ids[step.keys[0]];
            TestContact c;
            if (!c.Read(id)) _exit(22);
            if (step.kind == Step::remove) {
                if (!c.Delete()) _exit(23);
            } else {
                Fill(c, Number(step.keys[0], step.version), step.note);
                if (!c.Update()) _exit(24);
            }
        }
        for (int k = 0; k < step.count && step.kind <= Step::batch; ++k) ids[step.keys[k]] = id + k;
        Report report = {static_cast<int>(i), id};
        if (write(fd, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(25);
    }
    _exit(0);
}

// What the file holds, read through: key -> version, note and id; every id
// and every key once.
struct Seen {
    int version;
    DWORD id;
};

std::map<int, Seen> ReadAllKeys(std::vector<std::string>* faults)
{
    std::map<int, Seen> seen;
    std::set<DWORD> ids;
    TestContact r;
    while (r.ReadNextLocal()) {
        const int key = r.m_nNumber / 1000;
        if (!ids.insert(r.m_dwId).second) faults->push_back("id twice: " + std::to_string(r.m_dwId));
        if (!seen.emplace(key, Seen{r.m_nNumber % 1000, r.m_dwId}).second) {
            faults->push_back("key twice: " + std::to_string(key));
        }
    }
    return seen;
}

// Whether the file holds exactly the keys of state, each whole (read
// through and by id) under the id its writer reported (new keys of the
// step in flight: any id).
bool Holds(const std::map<int, Seen>& seen, const KeyState& state, const std::map<int, DWORD>& reported,
           std::string* why)
{
    if (seen.size() != state.size()) {
        *why = std::to_string(seen.size()) + " records, expected " + std::to_string(state.size());
        return false;
    }
    for (const auto& entry : state) {
        auto it = seen.find(entry.first);
        if (it == seen.end() || it->second.version != entry.second.version) {
            *why = "key " + std::to_string(entry.first) + " missing or another version";
            return false;
        }
        auto id = reported.find(entry.first);
        if (id != reported.end() && id->second != it->second.id) {
            *why = "key " + std::to_string(entry.first) + " under another id";
            return false;
        }
        TestContact expected, back;
        Fill(expected, Number(entry.first, entry.second.version), entry.second.note);
        if (!back.Read(it->second.id) || !back.SameFields(expected)) {
            *why = "key " + std::to_string(entry.first) + " not whole";
            return false;
        }
    }
    return true;
}

// A writer killed at 300 random moments, inserting, growing, shrinking,
// deleting and appending batches: after each kill the file holds every
// completed step whole and the step in flight wholly or not at all, no id
// and no record twice, and takes a new record.
TEST_F(StoreProcessTest, WriterKilledAtRandomPointsLosesNoCompletedRecord)
{
    std::mt19937 rng(4711);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        store().RemoveFile();
        const unsigned seed = 1000 + round;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            RunUntilKilled(fds[1], seed);
        }
        ASSERT_GT(pid, 0);
        close(fds[1]);
        // Under way once it reports its first step; killed at a random
        // moment after that.
        std::vector<Report> reports;
        Report report;
        if (read(fds[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) reports.push_back(report);
        usleep(rng() % 15000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself: " << WEXITSTATUS(status);
        while (read(fds[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) reports.push_back(report);
        close(fds[0]);
        Script script(seed);
        std::map<int, DWORD> reported;  // key -> id, of the completed steps
        KeyState done;
        int steps = 0;
        for (const Report& r : reports) {
            ASSERT_EQ(r.step, steps);
            const Step& step = script.At(static_cast<size_t>(steps));
            for (int k = 0; k < step.count && step.kind <= Step::batch; ++k) {
                reported[step.keys[k]] = r.id + static_cast<DWORD>(k);
            }
            Apply(step, done);
            ++steps;
        }
        const Step& inFlight = script.At(static_cast<size_t>(steps));
        KeyState next = done;
        Apply(inFlight, next);

        std::vector<std::string> faults;
        const std::map<int, Seen> seen = ReadAllKeys(&faults);
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
        std::string whyOld, whyNew;
        const bool old = Holds(seen, done, reported, &whyOld);
        const bool whole = old || Holds(seen, next, reported, &whyNew);
        EXPECT_TRUE(whole) << "after " << steps << " steps, step in flight kind " << inFlight.kind
                           << ": as before: " << whyOld
                           << "; as after: " << whyNew;
        TestContact more;
        Fill(more, Number(9999, 0));
        EXPECT_TRUE(more.Insert());
        store().Close();
    }
}

}  // namespace

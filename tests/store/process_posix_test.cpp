// Several processes on one store file, natively: children are forks that
// use the store through their own copy of the global object (the parent
// keeps the file closed while they run).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "tests/store/store_fixture.h"

namespace {

int ExitCodeOf(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}



// Run in a process of its own by the test below: the store is made first
// and keeps its handle open up to the program's end.
TEST(StoreExit, DISABLED_ProgramEndsWithTheStoreOpen) {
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
TEST(StoreExit, StoreLeftOpenClosesCleanlyAtProgramEnd) {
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

TEST_F(StoreProcessTest, TwoWritersAtOnceLoseNothingAndShareNoBlock) {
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

TEST_F(StoreProcessTest, BatchedAndSingleWritersAtOnceLoseNothingAndShareNoBlock) {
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

TEST_F(StoreProcessTest, LockHeldByAnotherProcessFailsAfterTheTimeOutWithoutAMessage) {
    TestContact a;
    Fill(a, 1);
    ASSERT_TRUE(a.Insert());
    int held[2], release[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(release), 0);
    const CString p = path;
    pid_t pid = fork();
    if (pid == 0) {
        CFile f;
        char state = f.Open(p, CFile::modeReadWrite | CFile::shareDenyNone) && f.LockRange(0, 256 * 3) ? 'L' : 'E';
        if (write(held[1], &state, 1) != 1) _exit(2);
        char go;
        if (read(release[0], &go, 1) != 1) _exit(3);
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

struct Done {
    DWORD id;
    int number;
};

// Child body of the crash test: inserts 20 contacts, then keeps rewriting
// them; after each call that succeeded it reports id and number.
void WriteUntilKilled(int fd, bool batched) {
    SetStoreClock(nullptr);
    std::vector<DWORD> ids;
    if (batched) {
        // The first 20 in batches of 5, each reported once its batch is stored.
        CVarAppendBatch batch;
        for (int step = 0; step < 20; ++step) {
            TestContact c;
            Fill(c, step * 1000, NoteLength(step));
            if (!batch.Add(c)) _exit(20);
            if (batch.GetCount() < 5) continue;
            if (!GetVarBase().AppendBatch(batch)) _exit(20);
            for (size_t i = 0; i < batch.GetIds().size(); ++i) {
                const int key = step - 4 + static_cast<int>(i);
                ids.push_back(batch.GetIds()[i]);
                Done done = {batch.GetIds()[i], key * 1000};
                if (write(fd, &done, sizeof done) != static_cast<ssize_t>(sizeof done)) _exit(23);
            }
        }
    }
    for (int step = batched ? 20 : 0;; ++step) {
        const int key = step % 20;
        const int version = step / 20;
        TestContact c;
        if (step < 20) {
            Fill(c, key * 1000, NoteLength(step));
            if (!c.Insert()) _exit(20);
            ids.push_back(c.m_dwId);
        } else {
            if (!c.Read(ids[static_cast<size_t>(key)])) _exit(21);
            Fill(c, key * 1000 + version, NoteLength(step));
            if (!c.Update()) _exit(22);
        }
        Done done = {c.m_dwId, c.m_nNumber};
        if (write(fd, &done, sizeof done) != static_cast<ssize_t>(sizeof done)) _exit(23);
    }
}

TEST_F(StoreProcessTest, WriterKilledAtRandomPointsLosesNoCompletedRecord) {
    std::mt19937 rng(4711);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const bool batched = round % 3 == 2;
        store().RemoveFile();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            WriteUntilKilled(fds[1], batched);
        }
        ASSERT_GT(pid, 0);
        close(fds[1]);
        usleep(5000 + rng() % 60000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself: " << WEXITSTATUS(status);
        std::map<DWORD, int> last;  // id -> number of the last completed write
        std::vector<DWORD> order;   // ids of the completed writes, in order
        Done done;
        while (read(fds[0], &done, sizeof done) == static_cast<ssize_t>(sizeof done)) {
            last[done.id] = done.number;
            order.push_back(done.id);
        }
        close(fds[0]);
        // The update in flight when the writer died: its key follows the
        // last completed step (the first 20 reports name the keys' ids).
        const DWORD inFlight = order.size() >= 20 ? order[order.size() % 20] : 0;

        // A record reads as its last completed version, or as the one in
        // flight when the writer died. A kill inside the write call itself
        // can leave that one record mixed of both versions (the system may
        // end a write between pages); every other record reads whole.
        auto acceptable = [&](DWORD id, const TestContact& c) {
            auto it = last.find(id);
            const int completed = it == last.end() ? -1 : it->second;
            if (c.m_nNumber != completed && c.m_nNumber != completed + 1 &&
                !(completed < 0 && c.m_nNumber % 1000 == 0)) {
                return false;
            }
            if (id == inFlight) return true;
            const int step = (c.m_nNumber % 1000) * 20 + c.m_nNumber / 1000;
            TestContact expected;
            Fill(expected, c.m_nNumber, NoteLength(step));
            return c.SameFields(expected);
        };
        std::set<DWORD> seen;
        TestContact r;
        while (r.ReadNextLocal()) {
            EXPECT_TRUE(acceptable(r.m_dwId, r)) << r.m_dwId << " " << r.m_nNumber << " completed " << (last.count(r.m_dwId) ? last[r.m_dwId] : -1);
            seen.insert(r.m_dwId);
        }
        for (auto& entry : last) {
            EXPECT_TRUE(seen.count(entry.first)) << "lost " << entry.first;
            TestContact byId;
            ASSERT_TRUE(byId.Read(entry.first)) << entry.first;
            EXPECT_TRUE(acceptable(entry.first, byId)) << entry.first << " " << byId.m_nNumber;
        }
        TestContact more;
        Fill(more, 77);
        EXPECT_TRUE(more.Insert());
        store().Close();
    }
}

}  // namespace

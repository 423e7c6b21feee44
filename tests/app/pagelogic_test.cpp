// First page, back history and backup due date.
#include "app/pagelogic.h"

#include <gtest/gtest.h>

namespace {

// A stored value of -1 stands for nothing stored, and homeDisabled is a flag in which 1 turns the
// home page off.
struct FirstPageCase {
    int startAtView, lastChild, homeDisabled, expected;
    const char* what;
};

// StartAtView decides as soon as it is zero or more, even when its value is unusable; LastChild is
// read only when StartAtView is negative. The chosen value is checked afterwards: 0, negatives,
// values above 7 and a disabled home page (6) end at the contacts. So 8 with LastChild 1 gives the
// contacts, not the list.
TEST(FirstPage, FollowsStartAtViewThenLastChild)
{
    const FirstPageCase cases[] = {
        {-1, 6, 1, VIEW_KONTAKTE, "first start: home while home is disabled"},
        {-1, 6, 0, VIEW_HOME, "home enabled, nothing stored"},
        {3, 1, 1, VIEW_LISTE, "StartAtView wins over LastChild"},
        {-1, 9, 0, VIEW_KONTAKTE, "LastChild above 7"},
        {-1, -5, 0, VIEW_KONTAKTE, "negative LastChild"},
        {8, 1, 0, VIEW_KONTAKTE, "StartAtView above 7 is not replaced by LastChild"},
        {-1, 4, 1, VIEW_ETIKETTEN, "LastChild used when StartAtView is negative"},
        {6, 1, 1, VIEW_KONTAKTE, "StartAtView home while disabled"},
        {0, 6, 0, VIEW_KONTAKTE, "StartAtView 0"},
        {7, 6, 0, VIEW_CLOUD, "highest kind"},
    };
    for (const FirstPageCase& c : cases)
        EXPECT_EQ(ChooseFirstPage(c.startAtView, c.lastChild, c.homeDisabled), c.expected) << c.what;
}

TEST(PageHistory, BackReturnsThroughTheSwitchesAndEmpties)
{
    CPageHistory h;
    int current = VIEW_KONTAKTE;
    // Each switch stores the page being left, so the history holds the contacts and then the list
    // while the labels page is current. Pop returns the newest entry first.
    for (int next : {VIEW_LISTE, VIEW_ETIKETTEN}) {
        h.RecordSwitch(current, next, false);
        current = next;
    }
    int kind = -1;
    ASSERT_TRUE(h.Pop(kind));
    EXPECT_EQ(kind, VIEW_LISTE);
    // Without the true flag this step would store the labels page, and the next Pop would return
    // it instead of the contacts.
    h.RecordSwitch(current, kind, true);  // showing from the history records nothing
    current = kind;
    ASSERT_TRUE(h.Pop(kind));
    EXPECT_EQ(kind, VIEW_KONTAKTE);
    EXPECT_TRUE(h.IsEmpty());
    EXPECT_FALSE(h.Pop(kind));
    EXPECT_EQ(kind, VIEW_KONTAKTE) << "an empty history leaves the kind alone";
}

TEST(PageHistory, SamePageAddsNothingAndHomeCanBeRemoved)
{
    CPageHistory h;
    // A switch to the page already shown must leave the history empty, or Back would seem to do
    // nothing.
    h.RecordSwitch(VIEW_HOME, VIEW_HOME, false);
    EXPECT_TRUE(h.IsEmpty());
    h.RecordSwitch(VIEW_HOME, VIEW_KONTAKTE, false);
    h.RecordSwitch(VIEW_KONTAKTE, VIEW_HOME, false);
    h.RecordSwitch(VIEW_HOME, VIEW_LISTE, false);
    ASSERT_EQ(h.GetCount(), 3);
    // The three switches stored home, contacts, home. Both home entries must go, not just the
    // newest, which leaves the contacts at index 0.
    h.RemoveKind(VIEW_HOME);
    ASSERT_EQ(h.GetCount(), 1);
    EXPECT_EQ(h.GetAt(0), VIEW_KONTAKTE);
}

CDate D(int d, int m, int y)
{
    CDate date;
    date.SetOrClear(d, m, y);
    return date;
}

TEST(BackupDate, AdvancesPastTodayByTheInterval)
{
    // Interval 0 advances by days, 1 by weeks and 2 by months.
    struct Case {
        CDate next;
        int interval;
        CDate expected;
        const char* what;
    };
    // Today is fixed so the results don't depend on the clock. The next date must lie after today:
    // ten weeks from 4 January end on 15 March, which is today, so an eleventh week leads to 22
    // March.
    const CDate today = D(15, 3, 2026);
    const Case cases[] = {
        {D(4, 1, 2026), 1, D(22, 3, 2026), "ten weekly intervals overdue: first weekly date after today"},
        {D(15, 3, 2026), 0, D(16, 3, 2026), "due today, daily"},
        {D(10, 3, 2026), 2, D(10, 4, 2026), "monthly"},
        {CDate(), 1, D(22, 3, 2026), "empty date counts as today"},
    };
    for (const Case& c : cases) {
        CDate got = AdvanceBackupDate(c.next, today, c.interval);
        EXPECT_EQ(got.GetYmd(), c.expected.GetYmd()) << c.what;
    }
    // February 2026 has no 31st day, so the result must be held at the 28th and not run over into
    // March.
    CDate endOfJanuary = AdvanceBackupDate(D(31, 1, 2026), D(31, 1, 2026), 2);
    EXPECT_EQ(endOfJanuary.GetMonth(), 2);
    EXPECT_EQ(endOfJanuary.GetDay(), 28) << "31 January plus a month reads as the end of February";
}

}  // namespace

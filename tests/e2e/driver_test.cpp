// The driver's own waits, against a program of their own: a Sync comes
// after the input posted before it.
#include "tools/e2e/driver.h"
#include <gtest/gtest.h>

#include <string>

namespace {

const int IDC_NAME = 1044;

// Posted characters are handled before Sync returns, however many there
// are: a sent message alone is taken before the posted ones still queued.
TEST(Driver, SyncComesAfterThePostedInput)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.StartExe("driver_sync", e2e::SiblingPath("kitgallery.exe")));
    HWND dlg = prog.WaitForWindow(nullptr, "Steuerelemente");
    ASSERT_NE(dlg, nullptr) << "no gallery window";
    HWND name = e2e::WaitForControl(dlg, IDC_NAME);
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(e2e::Sync(dlg));
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const std::string text(400 * round, static_cast<char>('a' + round));
        ASSERT_TRUE(e2e::SetText(name, ""));
        e2e::PostChars(name, text);
        ASSERT_TRUE(e2e::Sync(dlg));
        EXPECT_EQ(e2e::GetText(name).size(), text.size());
    }
    e2e::ClickButton(GetDlgItem(dlg, IDOK));
    DWORD code = 1;
    EXPECT_TRUE(prog.WaitForExit(e2e::kPatienceMs, &code));
    EXPECT_EQ(code, 0u);
}

}  // namespace

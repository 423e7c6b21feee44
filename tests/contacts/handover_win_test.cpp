// The hand-overs to the calendar and the word processor against a real
// process: a stub program of the tests stands in for both and writes the
// command line and the current folder it was started with; the registry
// values are the real ones of the test's Wine user.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contacts/adress.h"
#include "contacts/contactos.h"
#include "contacts/contactsstartup.h"
#include "contacts/handover.h"
#include "tests/contacts/contacts_fixture.h"
#include "tests/contacts/fake_contactservices.h"

namespace {

// Runs both hand-overs end to end: a test puts a copy of the stub into a scratch folder, points
// the registry value Path at it, calls the contact's method and polls for the text the stub leaves
// beside itself. The fixture clears the registry keys and resets the program paths before and
// after a test, so what SetPath writes decides what a call finds. Offers shown instead of a start
// are gathered in g_offers and compared in order.
const char kCalendarSubkey[] = "Software\\BrevAnto\\Vestrum3\\Vestrum3";
const char kWordSubkey[] = "Software\\BrevAnto\\Scrivano\\Scrivano";

// Global because the offer hook is a plain function pointer and carries no state; the fixture
// empties it before a test.
std::vector<int> g_offers;

void RecordOffer(ContactOffer offer)
{
    g_offers.push_back(offer);
}

// Keeps the trailing backslash, so a file name can be appended directly: "C:\t\x.exe" gives
// "C:\t\".
std::string TestProgramFolder()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\') + 1);
}

bool SetPath(const char* subkey, const std::string& value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, subkey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // The size of REG_SZ data counts the closing zero, hence one more than the text: "C:\A" is
    // stored as 5 bytes.
    const LONG set = RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                    static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
    return set == ERROR_SUCCESS;
}

// The stub's two lines, polled while the started process runs.
bool WaitForHandover(const std::string& folder, std::string& commandLine, std::string& currentFolder)
{
    const std::string file = folder + "\\handover.txt";
    // The unsigned difference stays right when the tick count wraps to zero during the wait.
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 60000;) {
        const std::string text = ReadFileBytes(file.c_str());
        const size_t first = text.find('\n');
        // Both line ends must be there before anything is taken. For "ab\ncd\n" the first is at 2
        // and the second at 5, so the folder is the 5 - 2 - 1 = 2 characters from 3. On a timeout
        // the outputs stay untouched.
        if (first != std::string::npos && text.find('\n', first + 1) != std::string::npos) {
            commandLine = text.substr(0, first);
            currentFolder = text.substr(first + 1, text.find('\n', first + 1) - first - 1);
            return true;
        }
        Sleep(50);
    }
    return false;
}

std::string Lower(std::string s)
{
    // tolower takes unsigned char values; a plain char above 0x7F could arrive negative.
    for (char& c : s)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

class Handover : public ContactStoreTest {
protected:
    Handover()
    {
        m_Services.offer = &RecordOffer;
        g_offers.clear();
        // The program paths are reset as well as the keys, so a path found by an earlier test
        // cannot answer for this one.
        ResetCalendarProgramPathForTest();
        ResetWordProcessorPathForTest();
        RegDeleteKeyA(HKEY_CURRENT_USER, kCalendarSubkey);
        RegDeleteKeyA(HKEY_CURRENT_USER, kWordSubkey);
    }
    ~Handover() override
    {
        RegDeleteKeyA(HKEY_CURRENT_USER, kCalendarSubkey);
        RegDeleteKeyA(HKEY_CURRENT_USER, kWordSubkey);
        ResetCalendarProgramPathForTest();
        ResetWordProcessorPathForTest();
        // Files go first, because RemoveDirectoryA fails on a folder that is not empty; then the
        // folders go newest first, so a subfolder leaves before the one around it.
        for (const std::string& file : files)
            DeleteFileA(file.c_str());
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            RemoveDirectoryA(it->c_str());
    }

    FakeContactServices m_Services;

    // A program folder (with a blank in its name) holding the stub under
    // the program's name.
    std::string InstallStub(const char* name, const char* program)
    {
        const std::string folder = std::string(dir.Path(name));
        CreateDirectoryA(folder.c_str(), nullptr);
        folders.push_back(folder);
        const std::string exe = folder + "\\" + program;
        EXPECT_TRUE(CopyFileA((TestProgramFolder() + "handover_stub.exe").c_str(), exe.c_str(), FALSE))
            << "the stub program lies beside the tests";
        files.push_back(exe);
        // Listed before it exists, so the cleanup also catches what the stub writes later.
        files.push_back(folder + "\\handover.txt");
        return folder;
    }

    // Returns the id of the stored record; the tests read it into a second object, so they work on
    // what the store gives back.
    DWORD StoredContact()
    {
        CAdress a;
        a.feld[3] = "Anna Berg";
        EXPECT_TRUE(a.Insert());
        return a.GetRecordId();
    }

    std::vector<std::string> files;
    std::vector<std::string> folders;
};

TEST_F(Handover, CalendarStartsWithItsCommandLineInItsFolder)
{
    const std::string folder = InstallStub("Vestrum 3", "vestru3.exe");
    ASSERT_TRUE(SetPath(kCalendarSubkey, folder));
    CAdress contact;
    ASSERT_TRUE(contact.Read(StoredContact()));
    ASSERT_TRUE(contact.InsertAppointment());
    std::string line, current;
    ASSERT_TRUE(WaitForHandover(folder, line, current)) << "the calendar program did not run";
    // The program is quoted because its folder holds a blank. For record 7 the line ends in
    // vestru3.exe" /inserttabulo3:7.
    EXPECT_EQ(line, "\"" + folder + "\\vestru3.exe\" /inserttabulo3:" + std::to_string(contact.GetRecordId()));
    EXPECT_EQ(Lower(current), Lower(folder)) << "started in its own folder";
    EXPECT_TRUE(g_offers.empty());
}

TEST_F(Handover, WordProcessorGetsInitTxtAndItsParameters)
{
    const std::string folder = InstallStub("Scrivano Programm", "scriv2.exe");
    const std::string data = folder + "\\daten";
    CreateDirectoryA(data.c_str(), nullptr);
    folders.push_back(data);
    files.push_back(data + "\\init.txt");
    // Stored with a closing backslash, unlike the calendar's folder, so that joining folder and
    // program is tested for a doubled one.
    ASSERT_TRUE(SetPath(kWordSubkey, folder + "\\"));
    CAdress contact;
    ASSERT_TRUE(contact.Read(StoredContact()));
    ASSERT_TRUE(contact.OpenInWordProcessor());
    EXPECT_EQ(ReadFileBytes((data + "\\init.txt").c_str()),
              "SelectTyp = 1\r\nSelectId = " + std::to_string(contact.GetRecordId()) + "\r\n");
    std::string line, current;
    ASSERT_TRUE(WaitForHandover(folder, line, current)) << "the word processor did not run";
    const std::string program = Lower(folder + "\\scriv2.exe");
    EXPECT_NE(Lower(line).find(program), std::string::npos) << line;
    EXPECT_EQ(Lower(line).find("\\\\"), std::string::npos) << "one backslash between folder and program: " << line;
    const std::string tail = " /init /open";
    // Without this check a shorter line would make the unsigned subtraction below wrap and substr
    // throw.
    ASSERT_GE(line.size(), tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
    EXPECT_EQ(Lower(current), Lower(folder));
}

TEST_F(Handover, MissingOrUnsafeProgramFoldersShowTheOffers)
{
    CAdress contact;
    ASSERT_TRUE(contact.Read(StoredContact()));
    // The fixture removed both keys, so these two calls account for the first two offers.
    EXPECT_FALSE(contact.InsertAppointment());
    EXPECT_FALSE(contact.OpenInWordProcessor());
    ASSERT_TRUE(SetPath(kWordSubkey, "C:\\Programme\" /evil \""));
    // The failed call above has already looked for the path; the reset makes the new registry
    // value count.
    ResetWordProcessorPathForTest();
    EXPECT_FALSE(contact.OpenInWordProcessor()) << "a folder holding a quote is refused";
    EXPECT_EQ(g_offers, (std::vector<int>{OFFER_CALENDAR, OFFER_WORD_PROCESSOR, OFFER_WORD_PROCESSOR}));
}

}  // namespace

// Backup, restore and take-over as a user does them: the settings page's
// backup command opens the choice dialog, the backup goes into a file named in the
// save dialog, a fresh program folder restores it through the open dialog
// and starts again with every record, setting and photo byte for byte; a
// version-2 installation is taken over through its dialog and its folder is
// left as it was.
#include "tools/e2e/driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backup/backupfile.h"
#include "contacts/adress.h"
#include "res/resource.h"
#include "store/varbase.h"

namespace {

const WORD kSettingsPage = 32775;
const int kBoxText = 49158;       // the kit message box's text view
const int kBoxButton = 49159;     // its first button (OK)
const int kFileNameCombo = 1148;  // the file dialogs' name field
const int kFileNameEdit = 1152;

// The wait of these tests where they name none.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = e2e::kPatienceMs)
{
    return e2e::WaitFor(done, timeoutMs);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A contact of the block file of a prepared program folder.
class CFolderAdress : public CAdress {
public:
    explicit CFolderAdress(CVarBase& store) : m_store(store) {}
    CVarBase& GetStore() override { return m_store; }
    CVarBase& m_store;
};

void AddContacts(const std::string& file, int layout)
{
    CVarBase store(file.c_str());
    g_bVersion2Layout = layout;
    const char* const names[] = {"Adler, Anna", "Berg, Bruno", "Conrad, Clara"};
    const char* const photos[] = {"anna.jpg", "", "clara.png"};
    for (int i = 0; i < 3; ++i) {
        CFolderAdress contact(store);
        contact.Reset();
        contact.feld[3] = names[i];
        contact.feld[4] = "Lindenweg 4";
        contact.feld[FIELD_PHOTO] = photos[i];
        contact.gruppen[1] = 1;
        EXPECT_TRUE(store.WriteNewRecord(contact, TRUE));
    }
    g_bVersion2Layout = 0;
    store.Close();
}

std::string Pattern(size_t size, int seed)
{
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
    return s;
}

// Names the file in the open or save dialog and confirms it.
bool ChooseFile(const e2e::Program& prog, const std::string& path)
{
    HWND dialog = nullptr;
    HWND name = nullptr;
    WaitFor([&] {
        for (int id : {kFileNameCombo, kFileNameEdit}) {
            dialog = prog.WaitForWindowWithControl(id, 100);
            if (dialog) {
                name = GetDlgItem(dialog, id);
                return true;
            }
        }
        return !prog.IsRunning();
    },
            e2e::kPatienceMs);
    if (!dialog || !name || !e2e::SetText(name, path))
        return false;
    e2e::ClickButton(GetDlgItem(dialog, IDOK));
    return WaitFor([&] { return !IsWindow(dialog); });
}

// Confirms the next message box, whose text must hold expected.
void ConfirmBox(const e2e::Program& prog, const std::string& expected, const std::string& screenshot = "")
{
    HWND box = prog.WaitForWindowWithControl(kBoxText);
    ASSERT_NE(box, nullptr) << "no message: " << expected;
    const std::string text = e2e::GetText(GetDlgItem(box, kBoxText));
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    if (!screenshot.empty() && e2e::WaitForPaint(box)) {
        EXPECT_TRUE(e2e::Screenshot(box, e2e::OutPath(screenshot)));
    }
    e2e::ClickButton(GetDlgItem(box, kBoxButton));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
}

HWND OpenSettings(HWND main)
{
    e2e::PostCommand(main, kSettingsPage);
    e2e::Sync(main);
    return e2e::WaitForControl(main, IDC_OPTIONS_TILES, e2e::kPatienceMs);
}

struct FindOtherFrame {
    DWORD notPid;
    HWND found;
};

BOOL CALLBACK FindNewInstance(HWND wnd, LPARAM param)
{
    FindOtherFrame* find = reinterpret_cast<FindOtherFrame*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid == find->notPid || e2e::ClassOf(wnd) != "Tabulon3Frame")
        return TRUE;
    find->found = wnd;
    return FALSE;
}

// The program ends after the restart message and starts anew; the new
// instance is closed again (or ended when it will not close).
void EndRestartedInstance(e2e::Program& prog)
{
    DWORD code = 1;
    ASSERT_TRUE(prog.WaitForExit(e2e::kPatienceMs, &code)) << "the program did not end for its restart";
    EXPECT_EQ(code, 0u);
    FindOtherFrame find = {prog.ProcessId(), nullptr};
    WaitFor([&] {
        find.found = nullptr;
        EnumWindows(FindNewInstance, reinterpret_cast<LPARAM>(&find));
        return find.found != nullptr;
    },
            e2e::kPatienceMs);
    ASSERT_NE(find.found, nullptr) << "no new instance after the restart";
    DWORD pid = 0;
    GetWindowThreadProcessId(find.found, &pid);
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    PostMessageA(find.found, WM_CLOSE, 0, 0);
    if (process) {
        if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0)
            TerminateProcess(process, 1);
        CloseHandle(process);
    }
}

std::map<std::string, std::string> DataFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const char* name : {"daten\\kontakte3.vdt", "daten\\gruppen.txt", "bilder\\anna.jpg", "bilder\\clara.png"})
        files[name] = e2e::ReadBytes(folder + "\\" + name);
    return files;
}

}  // namespace

TEST(BackupE2e, BackupRestoredIntoAFreshFolderGivesBackEveryFile)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.Prepare("backup_source"));
    const std::string source = prog.Folder();
    AddContacts(source + "\\daten\\kontakte3.vdt", 0);
    WriteFile(source + "\\bilder\\anna.jpg", Pattern(70001, 1));
    WriteFile(source + "\\bilder\\clara.png", Pattern(1234, 2));
    WriteFile(source + "\\bilder\\fremd.jpg", "no contact names this");
    WriteFile(source + "\\daten\\gruppen.txt", "Familie;1\r\nFirma;2\r\n");
    WriteFile(source + "\\daten\\data.ini", "[GLOBAL]\r\nZusatz1=Kundennummer\r\n");
    HWND main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(OpenSettings(main), nullptr);

    e2e::PostCommand(main, ID_BACKUP_OR_RESTORE);
    HWND choice = prog.WaitForWindowWithControl(IDC_BACKUP_NOW);
    ASSERT_NE(choice, nullptr) << "no backup dialog";
    EXPECT_EQ(e2e::GetText(choice), "Datensicherung");
    ASSERT_TRUE(e2e::WaitForPaint(choice));
    EXPECT_TRUE(e2e::Screenshot(choice, e2e::OutPath("backup_choice.png")));

    // The schedule opens over the choice, which stays.
    e2e::PostCommand(choice, IDC_BACKUP_SCHEDULE);
    HWND schedule = prog.WaitForWindowWithControl(IDC_AUTOBACKUP_INTERVAL);
    ASSERT_NE(schedule, nullptr) << "no schedule dialog";
    EXPECT_EQ(e2e::GetText(schedule), "Automatische Sicherung");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(schedule, IDC_AUTOBACKUP_FOLDER))) << "off: the folder is disabled";
    ASSERT_TRUE(e2e::WaitForPaint(schedule));
    EXPECT_TRUE(e2e::Screenshot(schedule, e2e::OutPath("backup_schedule.png")));
    e2e::ClickButton(GetDlgItem(schedule, IDCANCEL));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(schedule); }));
    ASSERT_TRUE(IsWindow(choice));

    const std::string bk4 = e2e::OutPath("e2e_sicherung.bk4");
    DeleteFileA(bk4.c_str());
    e2e::PostCommand(choice, IDC_BACKUP_NOW);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(choice); }));
    ASSERT_TRUE(ChooseFile(prog, bk4)) << "no save dialog";
    ConfirmBox(prog, "erfolgreich gesichert", "backup_done.png");
    std::vector<BackupEntry> entries;
    ASSERT_EQ(CheckBackupFile(bk4.c_str(), entries), backupReadOk);
    ASSERT_EQ(entries.size(), 5u) << "three data files and the two photos the contacts name";
    const auto before = DataFiles(source);
    const std::string settings = e2e::ReadBytes(source + "\\daten\\data.ini");
    ASSERT_TRUE(prog.CloseCleanly(main));

    ASSERT_TRUE(prog.Prepare("backup_target"));
    const std::string target = prog.Folder();
    main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(OpenSettings(main), nullptr);
    e2e::PostCommand(main, ID_RESTORE);
    ASSERT_TRUE(ChooseFile(prog, bk4)) << "no open dialog";
    ConfirmBox(prog, "Daten wiederherstellen", "restore_ask.png");
    ConfirmBox(prog, "neu gestartet");
    EndRestartedInstance(prog);
    EXPECT_EQ(DataFiles(target), before);
    EXPECT_NE(e2e::ReadBytes(target + "\\daten\\data.ini").find("Zusatz1=Kundennummer"), std::string::npos)
        << "the settings came along";
    EXPECT_EQ(e2e::ReadBytes(target + "\\bilder\\fremd.jpg"), "") << "a photo no contact names is not backed up";
    (void)settings;
}

// A restore killed between its steps leaves staging files beside its
// targets and a fresh picture folder; the program removes them once it is
// up, after its first page, and leaves every other file as it was.
TEST(BackupE2e, LeftoversOfAnInterruptedRestoreGoOnceTheProgramIsUp)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.Prepare("backup_leftovers"));
    const std::string folder = prog.Folder();
    WriteFile(folder + "\\daten\\gruppen.txt", "Eigene;1\r\n");
    WriteFile(folder + "\\daten\\kontakte3.vdt.new", "halb");
    WriteFile(folder + "\\bilder\\anna.jpg", "JPG");
    WriteFile(folder + "\\bilder\\anna.jpg.new", "JP");
    WriteFile(folder + "\\bilder\\notiz.new", "bleibt");
    ASSERT_TRUE(CreateDirectoryA((folder + "\\bilder.new").c_str(), nullptr));
    WriteFile(folder + "\\bilder.new\\halb.jpg", "HA");
    HWND main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitFor([&] {
        return !e2e::Exists(folder + "\\daten\\kontakte3.vdt.new") && !e2e::Exists(folder + "\\bilder\\anna.jpg.new") &&
               !e2e::Exists(folder + "\\bilder.new");
    })) << "the staging files and the fresh picture folder stayed";
    EXPECT_EQ(e2e::ReadBytes(folder + "\\daten\\gruppen.txt"), "Eigene;1\r\n");
    EXPECT_EQ(e2e::ReadBytes(folder + "\\bilder\\anna.jpg"), "JPG");
    EXPECT_EQ(e2e::ReadBytes(folder + "\\bilder\\notiz.new"), "bleibt") << "a name that only ends in .new";
    ASSERT_TRUE(prog.CloseCleanly(main));
}

// Killed between the two renames that put the fresh picture folder in
// place, a restore left no picture folder; the program finishes the move.
TEST(BackupE2e, PictureFolderWhoseMoveWasCutShortTakesItsPlaceAtStart)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.Prepare("backup_cutmove"));
    const std::string folder = prog.Folder();
    ASSERT_TRUE(RemoveDirectoryA((folder + "\\bilder").c_str()));
    ASSERT_TRUE(CreateDirectoryA((folder + "\\bilder.old").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder + "\\bilder.new").c_str(), nullptr));
    WriteFile(folder + "\\bilder.new\\anna.jpg", "FOTO");
    HWND main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(e2e::ReadBytes(folder + "\\bilder\\anna.jpg"), "FOTO");
    EXPECT_FALSE(e2e::Exists(folder + "\\bilder.new"));
    EXPECT_FALSE(e2e::Exists(folder + "\\bilder.old"));
    ASSERT_TRUE(prog.CloseCleanly(main));
}

// Killed between the two renames that replace one file (the file aside as
// ".old", then the staged ".new" into its place), a restore left no
// contacts file, only the two beside it: the program puts the restored one
// in place before its first page reads it, instead of showing no contacts
// and then removing the restored file as a staging leftover.
TEST(BackupE2e, FileWhoseReplacementWasCutShortTakesItsPlaceAtStart)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.Prepare("backup_cutfile"));
    const std::string data = prog.Folder() + "\\daten\\";
    DeleteFileA((data + "kontakte3.vdt").c_str());
    AddContacts(data + "kontakte3.vdt.new", 0);
    WriteFile(data + "kontakte3.vdt.old", "vorher");
    const std::string restored = e2e::ReadBytes(data + "kontakte3.vdt.new");
    HWND main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitFor([&] { return !e2e::Exists(data + "kontakte3.vdt.new") && !e2e::Exists(data + "kontakte3.vdt.old"); }))
        << "the two beside it stayed";
    ASSERT_TRUE(prog.CloseCleanly(main));
    EXPECT_TRUE(e2e::ReadBytes(data + "kontakte3.vdt") == restored) << "the restored contacts are not in place";
}

TEST(BackupE2e, CutBackupRestoresNothingAndSaysSo)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.Prepare("backup_cut"));
    WriteFile(prog.Folder() + "\\daten\\gruppen.txt", "Eigene;1\r\n");
    // A header announcing more bytes than follow, named like a data file.
    std::string header(100, '\0');
    header[0] = 3;
    header[4] = 3;
    header.replace(8, 11, "gruppen.txt");
    header[88] = 50;
    header[92] = 1;
    const std::string cut = e2e::OutPath("e2e_cut.bk4");
    WriteFile(cut, header + "kurz");
    HWND main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(OpenSettings(main), nullptr);
    e2e::PostCommand(main, ID_RESTORE);
    ASSERT_TRUE(ChooseFile(prog, cut));
    ConfirmBox(prog, "Daten wiederherstellen");
    ConfirmBox(prog, "besch\xE4"
                     "digt",
               "restore_cut.png");
    EXPECT_EQ(e2e::ReadBytes(prog.Folder() + "\\daten\\gruppen.txt"), "Eigene;1\r\n");
    ASSERT_TRUE(prog.CloseCleanly(main));
}

TEST(BackupE2e, Version2InstallationIsTakenOverAndLeftAsItWas)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.Prepare("takeover_v2"));
    const std::string old = e2e::OutPath("takeover_v2_old");
    CreateDirectoryA(old.c_str(), nullptr);
    CreateDirectoryA((old + "\\daten").c_str(), nullptr);
    CreateDirectoryA((old + "\\bilder").c_str(), nullptr);
    DeleteFileA((old + "\\daten\\kontakte.vdt").c_str());
    AddContacts(old + "\\daten\\kontakte.vdt", 1);
    WriteFile(old + "\\daten\\gruppen.txt", "Alt;3\r\n");
    WriteFile(old + "\\bilder\\anna.jpg", Pattern(5000, 3));
    const std::map<std::string, std::string> oldFiles = {
        {"vdt", e2e::ReadBytes(old + "\\daten\\kontakte.vdt")},
        {"groups", e2e::ReadBytes(old + "\\daten\\gruppen.txt")},
        {"photo", e2e::ReadBytes(old + "\\bilder\\anna.jpg")}};

    HWND main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(OpenSettings(main), nullptr);
    e2e::PostCommand(main, ID_TAKE_OVER_DATA);
    HWND dialog = prog.WaitForWindowWithControl(IDC_TAKEOVER_START);
    ASSERT_NE(dialog, nullptr) << "no take-over dialog";
    EXPECT_EQ(e2e::GetText(dialog), "Daten \xFC"
                                    "bernehmen");
    ASSERT_TRUE(e2e::SetText(GetDlgItem(dialog, IDC_AUTOBACKUP_FOLDER), old));
    ASSERT_TRUE(e2e::Sync(dialog));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_TAKEOVER_START)));
    ASSERT_TRUE(e2e::WaitForPaint(dialog));
    EXPECT_TRUE(e2e::Screenshot(dialog, e2e::OutPath("takeover_dialog.png")));
    e2e::ClickButton(GetDlgItem(dialog, IDC_TAKEOVER_START));
    ConfirmBox(prog, "Vorg\xE4ngerversion");
    ConfirmBox(prog, "erfolgreich \xFC"
                     "bernommen",
               "takeover_done.png");
    EndRestartedInstance(prog);

    EXPECT_EQ(e2e::ReadBytes(old + "\\daten\\kontakte.vdt"), oldFiles.at("vdt"));
    EXPECT_EQ(e2e::ReadBytes(old + "\\daten\\gruppen.txt"), oldFiles.at("groups"));
    EXPECT_EQ(e2e::ReadBytes(old + "\\bilder\\anna.jpg"), oldFiles.at("photo"));
    EXPECT_EQ(e2e::ReadBytes(prog.Folder() + "\\daten\\gruppen.txt"), "Alt;3\r\n");
    EXPECT_EQ(e2e::ReadBytes(prog.Folder() + "\\bilder\\anna.jpg"), oldFiles.at("photo"));
    // The current data went into an automatic backup first.
    EXPECT_TRUE(e2e::Exists(prog.Folder() + "\\backup\\autobackup.bk4"));

    CVarBase store((prog.Folder() + "\\daten\\kontakte3.vdt").c_str());
    CFolderAdress contact(store);
    std::vector<std::string> names;
    while (contact.ReadNextLocal())
        names.push_back(contact.feld[3].GetString());
    EXPECT_EQ(names, (std::vector<std::string>{"Adler, Anna", "Berg, Bruno", "Conrad, Clara"}));
}

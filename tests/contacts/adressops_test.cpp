// Contact operations on the store: the editor run with its photo files,
// delete with photo, group edit of many contacts, the hand-overs to the
// calendar and word-processor programs and the text-list helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/filehelpers.h"
#include "contacts/adress.h"
#include "contacts/adressops.h"
#include "contacts/contactsstartup.h"
#include "contacts/handover.h"
#include "contacts/photofolder.h"
#include "fw/osenv.h"
#include "fw/osfile.h"
#include "store/varbase.h"
#include "tests/base/fake_baseservices.h"
#include "tests/contacts/contacts_fixture.h"
#include "tests/contacts/fake_contactos.h"
#include "tests/contacts/fake_contactservices.h"

namespace {

// The pictures folder in the test's scratch folder; uploads and deletes
// recorded.
class ScratchPhotoFolder : public CPhotoFolder {
public:
    // Puts itself in as the photo folder of the contact code, so Edit and DeleteWithPhoto work on
    // the scratch folder.
    explicit ScratchPhotoFolder(const CString& folder) : m_strFolder(folder) { m_Services.photos = this; }
    CString GetFilesPath(const CString& name) override { return m_strFolder + "\\" + name; }
    // Notes the name and then runs the real method, unlike the upload below, which only notes it
    // and answers with uploadWorks.
    BOOL DeleteCloudFile(const CString& name) override
    {
        deleted.push_back(std::string(name));
        return CPhotoFolder::DeleteCloudFile(name);
    }
    BOOL UploadCloudFile(const CString& name) override
    {
        uploaded.push_back(std::string(name));
        return uploadWorks;
    }
    BOOL IsOnline() override { return online; }

    FakeContactServices m_Services;
    CString m_strFolder;
    std::vector<std::string> deleted;
    std::vector<std::string> uploaded;
    BOOL uploadWorks = TRUE;
    BOOL online = FALSE;
};

class ContactOps : public ContactStoreTest {
protected:
    // "bilder" stands for the program's own pictures folder and "kamera" for any other place a
    // user may choose a picture from. The base class is built first, so its dir is ready here.
    ContactOps() : photos(dir.Path("bilder")), outside(dir.Path("kamera"))
    {
        fw::CreateDir(photos.m_strFolder);
        fw::CreateDir(outside);
    }
    ~ContactOps() override
    {
        // Files go before their folders. Some of these paths are gone already, because the code
        // under test deletes old photos.
        for (const CString& path : created)
            DeleteFileQuiet(path);
        fw::RemoveDir(outside);
        // Photos that Edit copied in were never added to created, so the folder itself is listed
        // to find them.
        std::vector<DirEntry> left;
        ListDirectory(photos.m_strFolder + "\\*.*", left);
        for (const DirEntry& e : left)
            DeleteFileQuiet(photos.GetFilesPath(e.name));
        fw::RemoveDir(photos.m_strFolder);
    }

    CString Picture(const char* name, const std::string& bytes, bool inPhotos = false)
    {
        const CString path = (inPhotos ? photos.m_strFolder : outside) + "\\" + name;
        // ASSERT cannot be used in a function that returns a value, so a failed write is only
        // recorded here and the test goes on.
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        created.push_back(path);
        return path;
    }
    std::string Photo(const char* name) { return ReadFileBytes(photos.GetFilesPath(name)); }
    bool HasPhoto(const char* name) { return FileExists(photos.GetFilesPath(name)) != FALSE; }

    DWORD StoreContact(const char* name, const char* photo)
    {
        CAdress a;
        a.feld[3] = name;
        a.feld[FIELD_PHOTO] = photo;
        EXPECT_TRUE(a.Insert());
        return a.GetRecordId();
    }
    CString StoredPhoto(DWORD id)
    {
        // Reads the record afresh, so the result is what was stored and not what a contact in
        // memory holds.
        CAdress a;
        EXPECT_TRUE(a.Read(id));
        return a.feld[FIELD_PHOTO];
    }
    // One sheet run that chooses path and sets the name.
    void Choose(const CString& path, const char* name = "Anna Berg")
    {
        // The run is only queued here and carried out later inside Edit, so path and name are
        // captured as copies. Runs are used in the order they were added, and TRUE means the sheet
        // was confirmed.
        const std::string n = name;
        os.sheetRuns.push_back([path, n](CAdress& a, ContactSheetValues& v) {
            a.feld[3] = n.c_str();
            v.photoPath = path;
            return TRUE;
        });
    }

    // Messages are caught in two places: failed store and text file writes show up in m_boxes,
    // those of Edit and the hand-overs in os.messages.
    FakeBaseServices m_boxes;
    FakeContactOs os;
    ScratchPhotoFolder photos;
    CString outside;
    std::vector<CString> created;
};

TEST_F(ContactOps, NewPhotoIsStoredWithTheRecordAndTheOldOneDeletedAfterwards)
{
    Picture("alt.jpg", "old", true);
    const DWORD id = StoreContact("Anna Berg", "alt.jpg");
    CAdress a;
    ASSERT_TRUE(a.Read(id));
    Choose(Picture("IMG_0001.JPG", "new"));
    // Edit opens the sheet on the given page with the path of the current photo, puts the chosen
    // picture into the photos folder, stores the record and deletes the old file last. A failure
    // before that point can thus still keep the old photo.
    ASSERT_TRUE(a.Edit(nullptr, 3));
    EXPECT_EQ(3, os.sheetStartPages[0]);
    EXPECT_EQ(std::string(photos.GetFilesPath("alt.jpg")), os.sheetPhotoPaths[0]);
    EXPECT_STREQ("IMG_0001.JPG", a.feld[FIELD_PHOTO]);
    EXPECT_STREQ("IMG_0001.JPG", StoredPhoto(id));
    EXPECT_EQ("new", Photo("IMG_0001.JPG"));
    EXPECT_FALSE(HasPhoto("alt.jpg"));
}

TEST_F(ContactOps, SharedOldPhotoStaysAndEqualNamesGetUniqueFiles)
{
    Picture("IMG_0001.JPG", "first camera", true);
    const DWORD first = StoreContact("Anna Berg", "IMG_0001.JPG");
    // Names the same file in other letter case, so both contacts share one photo and names must be
    // compared without regard to case.
    const DWORD second = StoreContact("Peter Klein", "img_0001.jpg");
    CAdress a;
    ASSERT_TRUE(a.Read(second));
    CString otherCamera = outside + "\\IMG_0001.JPG";
    ASSERT_TRUE(WriteFileBytes(otherCamera, "second camera"));
    created.push_back(otherCamera);
    Choose(otherCamera, "Peter Klein");
    ASSERT_TRUE(a.Edit(nullptr, 0));
    // The new picture has the name of a file still in use, so it must be stored under another one.
    // A difference in case alone would hit the same file and overwrite the photo of the first
    // contact.
    EXPECT_STRCASENE("IMG_0001.JPG", a.feld[FIELD_PHOTO]);
    EXPECT_EQ("second camera", Photo(a.feld[FIELD_PHOTO]));
    EXPECT_EQ("first camera", Photo("IMG_0001.JPG"));
    EXPECT_STREQ("IMG_0001.JPG", StoredPhoto(first));
    EXPECT_TRUE(photos.deleted.empty());
}

TEST_F(ContactOps, PhotoFromThePhotosFolderIsReferenced)
{
    const CString inside = Picture("gemeinsam.png", "shared", true);
    const DWORD id = StoreContact("Anna Berg", "");
    CAdress a;
    ASSERT_TRUE(a.Read(id));
    Choose(inside);
    ASSERT_TRUE(a.Edit(nullptr, 0));
    // A picture already in the photos folder is stored by name only; no thumbnail is made from it.
    EXPECT_STREQ("gemeinsam.png", StoredPhoto(id));
    EXPECT_TRUE(os.thumbnails.empty());
}

TEST_F(ContactOps, FailuresKeepTheOldPhoto)
{
    Picture("alt.jpg", "old", true);
    const DWORD id = StoreContact("Anna Berg", "alt.jpg");
    const CString chosen = Picture("neu.jpg", "new");

    // Cancel.
    CAdress a;
    ASSERT_TRUE(a.Read(id));
    // No sheet run is queued, which the fake treats as a cancelled sheet.
    EXPECT_FALSE(a.Edit(nullptr, 0));
    // The thumbnail cannot be written.
    os.thumbnailWorks = FALSE;
    Choose(chosen);
    // A picture that cannot be saved costs only the photo: Edit still returns TRUE, and the record
    // keeps the old name.
    EXPECT_TRUE(a.Edit(nullptr, 0));
    EXPECT_EQ(1u, os.messages.size());
    EXPECT_NE(std::string::npos, os.messages.back().find("Fehler beim Speichern"));
    EXPECT_STREQ("alt.jpg", StoredPhoto(id));
    os.thumbnailWorks = TRUE;
    // The upload fails.
    photos.online = TRUE;
    photos.uploadWorks = FALSE;
    Choose(chosen);
    EXPECT_TRUE(a.Edit(nullptr, 0));
    EXPECT_EQ(std::vector<std::string>{"neu.jpg"}, photos.uploaded);
    // The upload comes after the local file is written, so a failed upload has to remove that file
    // again.
    EXPECT_FALSE(HasPhoto("neu.jpg"));
    // Offline again, so that the next run gets past the photo and fails only at the store.
    photos.online = FALSE;
    // The record cannot be stored.
    const CString stored = GetVarBase().GetPath();
    // The folder in this path does not exist, so the record cannot be written. Edit must then
    // return FALSE, put the old name back into the contact in memory and remove the new picture.
    GetVarBase().SetPath(dir.Path("fehlt") + "\\kontakte3.vdt");
    Choose(chosen);
    EXPECT_FALSE(a.Edit(nullptr, 0));
    // The real path has to be back before StoredPhoto reads the record.
    GetVarBase().SetPath(stored);
    EXPECT_STREQ("alt.jpg", a.feld[FIELD_PHOTO]);
    EXPECT_STREQ("alt.jpg", StoredPhoto(id));
    EXPECT_EQ("old", Photo("alt.jpg"));
    EXPECT_FALSE(HasPhoto("neu.jpg"));
}

TEST_F(ContactOps, NameCheckRunsBeforeAnyFileWork)
{
    Picture("alt.jpg", "old", true);
    const DWORD id = StoreContact("Anna Berg", "alt.jpg");
    CAdress a;
    ASSERT_TRUE(a.Read(id));
    Choose(Picture("neu.jpg", "new"), "");
    // The second run sets a company but no picture. That "neu.jpg" is stored all the same shows
    // that the choice of the first run is kept when the sheet opens again.
    os.sheetRuns.push_back([](CAdress& r, ContactSheetValues&) {
        r.feld[1] = "Berg GmbH";
        return TRUE;
    });
    ASSERT_TRUE(a.Edit(nullptr, 2));
    ASSERT_EQ(1u, os.messages.size());
    EXPECT_NE(std::string::npos, os.messages[0].find("Name oder Firma fehlt"));
    EXPECT_EQ((std::vector<int>{2, 2}), os.sheetStartPages);
    // One thumbnail for two sheet runs: the picture was handled only after the check had passed.
    // The sheet also came back on the page it was opened with.
    EXPECT_EQ(1u, os.thumbnails.size());
    EXPECT_STREQ("neu.jpg", StoredPhoto(id));
    EXPECT_STREQ("Berg GmbH", a.feld[1]);
}

TEST_F(ContactOps, RemovedPhotoAndNewContact)
{
    Picture("alt.jpg", "old", true);
    const DWORD id = StoreContact("Anna Berg", "alt.jpg");
    CAdress a;
    ASSERT_TRUE(a.Read(id));
    // An empty path means no photo, so the name is cleared in the record and the file deleted.
    Choose("");
    ASSERT_TRUE(a.Edit(nullptr, 0));
    EXPECT_STREQ("", StoredPhoto(id));
    EXPECT_FALSE(HasPhoto("alt.jpg"));

    CAdress fresh;
    Choose("");
    ASSERT_TRUE(fresh.Edit(nullptr, 0));
    EXPECT_NE(0u, fresh.GetRecordId());
    // Still the one deletion from above; saving a new contact that never had a photo must not ask
    // for another.
    EXPECT_TRUE(photos.deleted.size() == 1);
}

TEST_F(ContactOps, DeleteKeepsAPhotoAnotherContactUses)
{
    Picture("s.jpg", "shared", true);
    const DWORD first = StoreContact("Anna Berg", "s.jpg");
    const DWORD second = StoreContact("Peter Klein", "S.JPG");
    CAdress a;
    ASSERT_TRUE(a.Read(first));
    ASSERT_TRUE(a.DeleteWithPhoto());
    // The second contact uses the file as "S.JPG", so it stays until that contact is deleted as
    // well.
    EXPECT_TRUE(HasPhoto("s.jpg"));
    ASSERT_TRUE(a.Read(second));
    ASSERT_TRUE(a.DeleteWithPhoto());
    EXPECT_FALSE(HasPhoto("S.JPG"));
    EXPECT_EQ(0, CountContacts());

    // A record that is not stored deletes no file.
    Picture("t.jpg", "t", true);
    CAdress never;
    never.feld[FIELD_PHOTO] = "t.jpg";
    // The record has to be deleted first. As this one is not in the store, the call returns FALSE
    // and leaves the file alone.
    EXPECT_FALSE(never.DeleteWithPhoto());
    EXPECT_TRUE(HasPhoto("t.jpg"));
}

// Counts the writes while installed.
struct CountingFileSystem : fw::OsFileSystem {
    // Both ways of writing are overridden, as a write through the other one would go uncounted. A
    // refused write counts too and reports zero bytes done.
    DWORD Write(fw::OsHandle h, const void* p, DWORD n, DWORD* done) override
    {
        ++writes;
        if (fail) {
            *done = 0;
            return fw::kOsErrDiskFull;
        }
        return fw::OsFileSystem::Write(h, p, n, done);
    }
    DWORD WriteAt(fw::OsHandle h, ULONGLONG at, const void* p, DWORD n, DWORD* done) override
    {
        ++writes;
        if (fail) {
            *done = 0;
            return fw::kOsErrDiskFull;
        }
        return fw::OsFileSystem::WriteAt(h, at, p, n, done);
    }
    int writes = 0;
    bool fail = false;
};

TEST_F(ContactOps, GroupEditOfManyContactsWritesOnlyChangedRecords)
{
    std::vector<DWORD> all;
    for (int i = 0; i < 300; ++i) {
        CAdress a;
        a.feld[3].Format("Kontakt %d", i);
        // The 200 chosen contacts are mixed in groups 3 and 9, all in group 7 and none in group 8.
        // The dialog sees this as states 2, 1 and 0.
        a.gruppen[3] = i % 3 == 0;
        a.gruppen[7] = 1;
        a.gruppen[9] = i % 10 == 0;
        ASSERT_TRUE(a.Insert());
        all.push_back(a.GetRecordId());
    }
    CMyDWordArray ids;
    for (int i = 0; i < 200; ++i)
        ids.Add(all[i]);

    os.groupRun = [](int* states) {
        states[3] = 1;
        states[9] = 0;
        return TRUE;
    };
    ASSERT_TRUE(EditGroupsOfContacts(ids, nullptr));
    EXPECT_EQ(200, os.groupCount);
    EXPECT_EQ(2, os.shownStates[3]);
    EXPECT_EQ(1, os.shownStates[7]);
    EXPECT_EQ(0, os.shownStates[8]);
    for (int i = 0; i < 300; ++i) {
        CAdress a;
        ASSERT_TRUE(a.Read(all[i]));
        // The 100 contacts that were not chosen must keep their own pattern, which is why all 300
        // are read back.
        EXPECT_EQ(i < 200 ? 1 : i % 3 == 0, a.gruppen[3] != 0) << i;
        EXPECT_EQ(1, a.gruppen[7]) << i;
        EXPECT_EQ(i < 200 ? 0 : i % 10 == 0, a.gruppen[9] != 0) << i;
    }

    // The same choice again changes nothing and writes nothing.
    const int states[ADRESS_GROUP_COUNT] = {2, 2, 2, 1, 2, 2, 2, 2, 2, 0};
    // Starts at -1 so that the 0 expected below must have been set by the call.
    int changed = -1;
    {
        CountingFileSystem counting;
        fw::ScopedOsFileSystem use(&counting);
        EXPECT_TRUE(ApplyGroupStates(ids, states, &changed));
        EXPECT_EQ(0, counting.writes);
    }
    EXPECT_EQ(0, changed);
    // FALSE does not mean a failure here: no record was changed by this call.
    EXPECT_FALSE(EditGroupsOfContacts(ids, nullptr));

    // A failed write is reported.
    os.groupRun = [](int* s) {
        // Group 20 is off in all the contacts, so each chosen record would have to be written, yet
        // a single box reports the failure.
        s[20] = 1;
        return TRUE;
    };
    CountingFileSystem failing;
    failing.fail = true;
    fw::ScopedOsFileSystem use(&failing);
    EXPECT_FALSE(EditGroupsOfContacts(ids, nullptr));
    EXPECT_EQ(1u, m_boxes.boxes.size());
}

class HandOver : public ContactOps {
protected:
    HandOver()
    {
        // Both program paths are reset before and after each test, so that a folder found in one
        // does not carry over to the next.
        ResetCalendarProgramPathForTest();
        ResetWordProcessorPathForTest();
    }
    ~HandOver() override
    {
        ResetCalendarProgramPathForTest();
        ResetWordProcessorPathForTest();
    }
};

TEST_F(HandOver, CalendarCommandLine)
{
    // The folder comes without a closing backslash. One is added for the program, the working
    // folder and the data folder checked below.
    os.registry[kCalendarKey] = "C:\\Programme\\Vestrum3";
    CAdress a;
    a.feld[3] = "Anna Berg";
    ASSERT_TRUE(a.Insert());
    ASSERT_TRUE(a.InsertAppointment());
    ASSERT_EQ(1u, os.started.size());
    CString line;
    line.Format("\"C:\\Programme\\Vestrum3\\vestru3.exe\" /inserttabulo3:%lu", static_cast<unsigned long>(a.GetRecordId()));
    EXPECT_EQ((std::vector<std::string>{"C:\\Programme\\Vestrum3\\vestru3.exe", std::string(line),
                                        "C:\\Programme\\Vestrum3\\"}),
              os.started[0]);
    EXPECT_STREQ("C:\\Programme\\Vestrum3\\daten\\", GetCalendarProgramPath(TRUE));
    os.startWorks = FALSE;
    // A program that was found but does not start gives FALSE without any message.
    EXPECT_FALSE(a.InsertAppointment());
    EXPECT_TRUE(os.messages.empty());
}

TEST_F(HandOver, MissingOrRefusedProgramShowsTheOffer)
{
    // A quote within the folder would close the quoted program path early and turn the rest into
    // arguments. Such a value is treated as if no program were installed: its offer is shown and
    // nothing is started.
    os.registry[kCalendarKey] = "C:\\Prog\" /evil \"";
    os.registry[kWordProcessorKey] = "C:\\Scrivano\" x";
    CAdress a;
    EXPECT_FALSE(a.InsertAppointment());
    EXPECT_FALSE(a.OpenInWordProcessor());
    EXPECT_EQ((std::vector<int>{OFFER_CALENDAR, OFFER_WORD_PROCESSOR}), os.offers);
    EXPECT_TRUE(os.started.empty());
    EXPECT_TRUE(os.shell.empty());
}

TEST_F(HandOver, WordProcessorGetsInitFileAndShellOpen)
{
    const CString folder = dir.Path("Scrivano");
    fw::CreateDir(folder);
    fw::CreateDir(folder + "\\daten");
    // The closing slash is kept and no backslash added, hence the mixed separators in the expected
    // paths.
    os.registry[kWordProcessorKey] = folder + "/";
    CAdress a;
    a.feld[3] = "Anna Berg";
    ASSERT_TRUE(a.Insert());
    ASSERT_TRUE(a.OpenInWordProcessor());
    const CString init = folder + "/daten\\init.txt";
    CString expected;
    expected.Format("SelectTyp = 1\r\nSelectId = %lu\r\n", static_cast<unsigned long>(a.GetRecordId()));
    // The contact is handed over in this file and not on the command line, so it must be written
    // before the program is opened.
    EXPECT_EQ(std::string(expected), ReadFileBytes(init));
    ASSERT_EQ(1u, os.shell.size());
    EXPECT_EQ((std::vector<std::string>{"open", "\"" + std::string(folder) + "/scriv2.exe\"", "/init /open",
                                        std::string(folder) + "/", "5"}),
              os.shell[0]);

    // ShellExecute reports success with values above 32, so 2 is a failure and brings a message.
    os.shellResult = 2;
    EXPECT_FALSE(a.OpenInWordProcessor());
    ASSERT_EQ(1u, os.messages.size());
    DeleteFileQuiet(init);
    fw::RemoveDir(folder + "\\daten");
    // The shell would succeed again, so the failure below comes from the init file alone, whose
    // folder is gone. The shell count stays at 2, as the program must not be opened without the
    // file.
    os.shellResult = 42;
    EXPECT_FALSE(a.OpenInWordProcessor());
    EXPECT_EQ(2u, os.messages.size());
    EXPECT_EQ(2u, os.shell.size());
    fw::RemoveDir(folder);
}

TEST_F(ContactOps, TextLinesRoundTrip)
{
    const CString path = dir.Path("liste.txt");
    CStringArray lines;
    lines.Add("Erste \xE4 Zeile");
    lines.Add("mit\r\nUmbruch");
    lines.Add("");
    ASSERT_TRUE(WriteTextLines(path, lines));
    // Line breaks inside a text are dropped, or it would come back as two lines. The last line is
    // closed as well, which is how the empty third one survives.
    EXPECT_EQ("Erste \xE4 Zeile\r\nmitUmbruch\r\n\r\n", ReadFileBytes(path));
    CStringArray back;
    // Reading replaces the list: this entry is gone afterwards, and a file that cannot be read
    // leaves the list empty.
    back.Add("alt");
    ASSERT_TRUE(ReadTextLines(path, back));
    ASSERT_EQ(3, back.GetSize());
    EXPECT_STREQ("mitUmbruch", back[1]);
    EXPECT_FALSE(ReadTextLines(dir.Path("fehlt.txt"), back));
    EXPECT_EQ(0, back.GetSize());
    // A missing file on reading is reported only by the return value, while a failed write also
    // shows a box.
    EXPECT_TRUE(m_boxes.boxes.empty());
    EXPECT_FALSE(WriteTextLines(dir.Path("fehlt") + "\\x.txt", lines));
    EXPECT_EQ(1u, m_boxes.boxes.size());
}

}  // namespace

/*
 * Swaps the process-wide folder and store settings for the span of one test and restores them
 * afterwards. Tests derive from the class, add rows through InsertRow and count a group's rows
 * through CountRows, both working on the one global store that the constructor redirects.
 */
#pragma once
// A program folder of its own for the home tests: the current folder moves
// into a scratch folder with "daten" and "bilder", so the record file, the
// settings and the pictures all lie there.

#include <gtest/gtest.h>

#include <string>

#include "base/folders.h"
#include "base/filehelpers.h"
#include "contacts/adress.h"
#include "contacts/homedata.h"
#include "fw/osenv.h"
#include "store/stammdaten.h"
#include "store/varbase.h"
#include "tests/common/scratch_dir.h"

class HomeProgramFolder : public ::testing::Test {
protected:
    HomeProgramFolder() : m_previous(fw::GetCurrentDir())
    {
        m_root = m_dir.Path("programm");
        fw::CreateDir(m_root);
        fw::CreateDir(m_root + "\\daten");
        fw::CreateDir(m_root + "\\bilder");
        fw::SetCurrentDir(m_root);
        // Has to stand between the folder change and GetDataPath, so that the data path is worked
        // out from the new folder.
        ResetProgramFoldersForTest();
        GetVarBase().SetPath(GetDataPath("kontakte3.vdt"));
    }
    ~HomeProgramFolder() override
    {
        GetVarBase().RemoveFile();
        GetVarBase().SetPath("daten.vdt");
        // Windows does not remove a folder that is a process's current one, so this comes before
        // the deletion.
        fw::SetCurrentDir(m_previous);
        ResetProgramFoldersForTest();
        // The empty entry is the root itself, last because RemoveAll skips subfolders.
        for (const char* folder : {"\\bilder", "\\daten", ""})
            RemoveAll(m_root + folder);
    }

    static void RemoveAll(const CString& folder)
    {
        std::vector<DirEntry> entries;
        ListDirectory(folder + "\\*.*", entries);
        for (const DirEntry& e : entries)
            if (!e.directory)
                DeleteFileQuiet(folder + "\\" + e.name);
        fw::RemoveDir(folder);
    }

    DWORD InsertRow(int gruppe, int posx = -1, int posy = -1)
    {
        CHomeData row;
        row.gruppe = gruppe;
        row.posx = posx;
        row.posy = posy;
        EXPECT_TRUE(row.Insert());
        return row.GetRecordId();
    }

    int CountRows(int gruppe)
    {
        int n = 0;
        CHomeData row;
        while (row.ReadNext())
            n += row.gruppe == gruppe ? 1 : 0;
        return n;
    }

    ScratchDir m_dir;
    CString m_previous;
    CString m_root;
};

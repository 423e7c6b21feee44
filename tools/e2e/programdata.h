#pragma once
// The program folder's data as a test reads and writes it while the
// program is not running: the settings file and the record file. Header
// only, for the tests that link the store layer (the driver does not).
#include "tools/e2e/driver.h"

#include <string>

#include "store/unistammdaten.h"
#include "store/varbase.h"

namespace e2e {

// Settings of the program folder's "data.ini", as the program reads them.
inline CUniStammdaten SettingsOf(const Program& prog)
{
    CUniStammdaten settings;
    settings.m_strPath = (prog.Folder() + "\\daten\\data.ini").c_str();
    return settings;
}

// While it lives, this process's store works on the record file of the
// program folder (contacts, home rows); then on its own file again.
class ProgramRecords {
public:
    explicit ProgramRecords(const std::string& folder)
    {
        GetVarBase().SetPath((folder + "\\daten\\kontakte3.vdt").c_str());
    }
    ~ProgramRecords()
    {
        GetVarBase().Close();
        GetVarBase().SetPath("daten.vdt");
    }
    ProgramRecords(const ProgramRecords&) = delete;
    ProgramRecords& operator=(const ProgramRecords&) = delete;
};

}  // namespace e2e

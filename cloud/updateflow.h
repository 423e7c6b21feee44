#pragma once
// The internet update as the program runs it: the silent check at start-up,
// the check the user asks for, the update settings, and the download and
// start of an installer. The application gives the service through the
// cloud services (cloud/cloudservices.h; the maker's base address is read
// at each request, so a changed setting counts at once).
//
// An installer is downloaded into a fresh private folder, checked (signature
// chain and the maker as publisher, setting "UpdatePublisher" of "GLOBAL"),
// and started from there with the program folder as working folder; a file
// that fails the check is deleted with its folder and never started.

#include "fw/cstring.h"
#include "fw/platform.h"

class CUniStammdaten;
class CWnd;

struct UpdateService {
    CString (*baseUrl)() = nullptr;  // the maker's base address for updates and downloads
    int program = 3;                 // the program's id at the update service
    int installed = 314;             // the installed version
    CString publisher;               // when set, instead of the setting below
};

extern const char kDefaultUpdatePublisher[];  // "Brevanto"
// "UpdatePublisher" of "GLOBAL" (the default while missing or blank).
CString GetUpdatePublisher();

// The silent update: TRUE when an installer was started (the caller ends
// the program). ask: ask before downloading. answered (optional): TRUE when
// the update service replied with a version, so the check itself was made.
BOOL AutoUpdate(const CString& updateFile, CWnd* parent, BOOL ask, BOOL* answered = nullptr);
// The interactive update: tells the outcome; TRUE when an installer was
// started (the main window is then asked to close).
BOOL CheckForUpdates(const CString& updateFile, CWnd* parent);
// The update settings dialog. runSwitch: the run's automatic-update switch.
// The result of the check it ran, else 0. settings: the program's own when
// none is given.
int ShowUpdateSettingsDialog(CWnd* parent, BOOL& runSwitch, const CString& updateFile,
                             CUniStammdaten* settings = nullptr);
// The download dialog for base "download/<file>" into a fresh private folder:
// TRUE with the downloaded path and its folder when it ended with OK.
BOOL RunUpdateDownload(const CString& fileName, int sizeKb, CWnd* parent, const CString& description,
                       CString& localPath, CString& folder);

#pragma once
// The internet update and the downloads of the maker's installers: the text
// requests to the maker's update service, their reply lines, the download
// description of a product and the download of an installer.
//
// Every request goes to a base web address (the maker's, or a test server's
// with a port): the text requests and the downloads use HTTPS when that
// address does. An installer is downloaded only under a plain ".exe" name
// into a fresh private temporary folder, never over a file of the program;
// a failed or cancelled download leaves neither the file nor the folder.
//
// Reply lines: the text inside "<body ...>" and "</body>" (the whole text
// without a body tag), lines "key=value"; keys compared ignoring case, other
// keys and lines without "=" ignored.

#include <atomic>
#include <cstdio>
#include <utility>
#include <vector>

#include "fw/cstring.h"
#include "fw/platform.h"

class CWnd;

// The download description of a product.
class CDownloadInfo {
public:
    int m_nProduct = 0;
    CString m_strUrl;
    CString m_strName;
    int m_nVersion = 0;
    CString m_strFile;  // the installer's file name on the server
    int m_nSize = 0;    // kilobytes

    // Downloads the installer with the download dialog, checks its signature
    // and starts it; FALSE when nothing was started (a message said why).
    BOOL DownloadAndRun(CWnd* parent) const;
};

// The progress of a download, in kilobytes.
class DownloadProgress {
public:
    virtual ~DownloadProgress() = default;
    virtual void SetRange(int kilobytes) = 0;
    virtual void SetPos(int kilobytes) = 0;
};

// One GET of a text at base + path. TRUE only for a whole reply with a
// status of 200-299. HttpGetText keeps the bytes 10 to 127, HttpGetTextRaw
// every byte but 0.
BOOL HttpGetText(const CString& base, const CString& path, CString& text);
BOOL HttpGetTextRaw(const CString& base, const CString& path, CString& text);

// One GET into localFile, which must not exist yet (it is created, never
// overwritten). The progress (optional) runs 0..expectedKb. FALSE when the
// file cannot be made, the transfer fails or is cancelled, or the status is
// not 200-299; then the file is removed.
BOOL HttpDownloadFile(const CString& base, const CString& path, const CString& localFile,
                      DownloadProgress* progress, int expectedKb, const std::atomic<int>* cancel);

// The key/value pairs of a reply, in order.
std::vector<std::pair<CString, CString>> ReadReplyLines(const CString& reply);

// "version", "name", "url", "file", "size" of a download description reply.
void ReadDownloadInfo(const CString& reply, CDownloadInfo& info);
// getdownloadinfo.php?q=<product>: FALSE when the request fails.
BOOL GetDownloadInfo(const CString& base, int product, CDownloadInfo& info);

// checkupdate.php?q=<program>&lv=<installed>: newest version (-1 when the
// reply names none) and download size in kilobytes (0 when none).
void ReadUpdateReply(const CString& reply, int& newest, int& sizeKb);
BOOL RequestUpdateInfo(const CString& base, int program, int installed, int& newest, int& sizeKb);

enum UpdateVerdict {
    UPDATE_CURRENT,         // the newest version is not above the installed one
    UPDATE_AVAILABLE,       // a newer version of this generation
    UPDATE_NEW_GENERATION,  // a new product (the hundreds digit moved on)
};
UpdateVerdict JudgeUpdate(int installed, int newest);

// Letters, digits, ".", "_" and "-" only, ending in ".exe" (any case), with
// something before it and no leading dot; not a device name.
BOOL IsPlainExeName(const CString& name);

// A fresh folder only this user can use, below the user's temporary
// folder, with a trailing separator. FALSE when none could be made.
BOOL CreatePrivateDownloadFolder(CString& folder);
// Removes the file (when present) and then the folder (when empty).
void RemoveDownload(const CString& file, const CString& folder);
// The folder's path joined with a name.
CString JoinDownloadPath(const CString& folder, const CString& name);
// Opens a new file for writing; nullptr when it exists already or cannot be
// made.
FILE* CreateNewDownloadFile(const CString& path);

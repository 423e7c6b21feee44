#pragma once
// The file error box: every failed file operation is reported where it
// happened with string 29022 in the program language, the system's text for
// the last error and the path. The box is the base services' message box
// (base/baseservices.h), which the GUI kit fills; until then (and natively)
// a plain box shows the same text. Tests install services that record the
// text instead of waiting for a click.

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

enum : UINT {
    IDS_FILE_ERROR = 29022
};

// The system's message for the calling thread's last error code, with the
// line end the system puts after it; empty when the system has none (or the
// last error is 0).
CString GetLastErrorText();

// The file error box for path; returns when the box is closed. On a thread
// that holds a CFileErrorCollector the text is collected instead.
void ShowFileError(const CString& path);
// The box for a text ShowFileError made (one a collector kept).
void ShowFileErrorText(const CString& text);
// Any message text with mark-up through the same box, in the given style
// (MessageBox bits); returns the box's result.
int ShowMessageText(const CString& text, UINT style);

// While one lives, the file errors of the thread that made it are kept in
// m_Texts instead of shown, so that a worker's errors can be shown by the UI
// thread after the worker ended. Collectors nest; the innermost collects.
class CFileErrorCollector {
public:
    CFileErrorCollector();
    ~CFileErrorCollector();
    CFileErrorCollector(const CFileErrorCollector&) = delete;
    CFileErrorCollector& operator=(const CFileErrorCollector&) = delete;

    CStringArray m_Texts;  // mark-up as the box would show it

private:
    CFileErrorCollector* m_pOuter;
};
// The text ShowFileError shows for a system text and a path.
CString FormatFileErrorText(const CString& systemText, const CString& path);

// The mark-up of a short message as plain text: "<br>" becomes a line break,
// other tags are dropped, "&lt;" "&gt;" "&amp;" are decoded.
CString MarkupToPlainText(const CString& text);

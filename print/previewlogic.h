#pragma once
// The arithmetic of the page preview control and the rules of the print
// preview page, without a window.

#include "fw/cstring.h"
#include "fw/platform.h"

class CPrintDocument;

// Page height per page width: the document's layout, or A4 (297 / 210)
// without a document or with an empty layout.
double PreviewPageRatio(const CPrintDocument* doc);
// Where the page lies in the client area: the client area itself, or in
// zoom mode as wide as it and scrolled up by scroll pixels.
RECT PreviewPageRect(const RECT& client, bool zoom, int scroll, const CPrintDocument* doc);
int PreviewScrollMax(int pageHeight, int clientHeight);
// The position after a scroll-bar code (SB_LINEUP 0 ... SB_THUMBTRACK 5);
// the same position when the step is not possible or the code unknown.
int PreviewScrollPosition(int code, int position, int max, int thumb);
// One wheel notch (120) scrolls 24 pixels; away from the user scrolls up.
int PreviewWheelPosition(int position, int delta, int max);

// The print preview page.
enum PreviewCommand {
    kCmdPrint = 32804,
    kCmdPdfFile = 32805,
    kCmdZoom = 32807,
    kCmdLandscape = 32863,
    kCmdPdfMail = 32922
};
bool PreviewCommandEnabled(int command, bool landscapeShown, bool landscapeAvailable, bool quickPdfUsable);
// The page after an arrow of the page bar (0 previous, 1 next).
int PreviewStepPage(int current, int count, int arrow);
// "<h1>" and the page text (format "Seite %d von %d") for the current page.
CString PreviewPageText(const char* format, int current, int count);
// The name proposed by "Pdf erstellen": the text lower-cased without ".pdf".
CString PreviewPdfFileProposal(const char* text);
// The mailed file's name: the print title (else the application title)
// with ".pdf" unless it already ends so, in any case.
CString PreviewPdfMailName(const char* title, const char* appTitle);
// A print title as a name of a file in one folder: every character a file
// name cannot hold becomes "_"; then the mail name rule above. A name that
// still cannot be a plain file (dots only, a device name) gives the
// application title's name.
CString PreviewPlainMailName(const char* title, const char* appTitle);

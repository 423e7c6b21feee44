#pragma once
// Modal loops of the UI thread. Every modal loop the program runs (a modal
// dialog, a message box, a file picker, the print dialog) holds a
// CModalLoop for its time, so that:
// - code that would destroy a window still inside such a loop (the page
//   host switching pages) can see it and wait (FwPostWhenModalEnds);
// - a dialog or box without a usable owner is owned by the modal window
//   that runs on top (FwGetModalOwner), and activation returns to it.
// Worker threads are not counted.

#include <cstddef>

#include "fw/platform.h"

class CModalLoop {
public:
    // window: the modal window, when it has one of its own (a dialog); the
    // box and picker loops of the system pass nullptr.
    explicit CModalLoop(HWND window = nullptr);
    ~CModalLoop();
    CModalLoop(const CModalLoop&) = delete;
    CModalLoop& operator=(const CModalLoop&) = delete;
    // The dialog's window once it exists (CDialog creates it inside the loop).
    void SetWindow(HWND window);

private:
    bool m_bCounted;
    size_t m_nSlot = 0;
};

// How many modal loops of the UI thread are running now.
int FwModalDepth();

// The window that should own a new modal window: the topmost enabled modal
// dialog that is still a window, else the active window of the thread when
// it is enabled, else the main window.
HWND FwGetModalOwner();

// Posts the message to the window once the last modal loop has ended (at
// once when none runs). One message per window and message number is kept:
// a later request replaces the earlier one.
void FwPostWhenModalEnds(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

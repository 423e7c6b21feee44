#pragma once
// A long step on the GUI thread (building a printout of thousands of rows,
// say). Once it has run half a second the wait cursor shows; Pump, called
// now and then from the step's loops, repaints the windows that wait for it
// at most every 100 ms, so the program never looks frozen. No input is taken
// while the step runs. Steps nest; the innermost one pumps.

#include "fw/platform.h"

class CBusyStep {
public:
    CBusyStep();
    ~CBusyStep();
    CBusyStep(const CBusyStep&) = delete;
    CBusyStep& operator=(const CBusyStep&) = delete;

    void Pump();
    // Pump of the innermost running step; nothing without one.
    static void PumpCurrent();
    // Repaints every window of the thread that waits for it (WM_PAINT only).
    static void RepaintWaiting();
    bool IsWaitCursorShown() const { return m_bWaitShown; }

    static const unsigned kWaitAfterMs = 500;
    static const unsigned kRepaintEveryMs = 100;

private:
    CBusyStep* m_pOuter;
    unsigned long long m_nStart;
    unsigned long long m_nNextRepaint;
    HCURSOR m_hOldCursor = nullptr;
    bool m_bWaitShown = false;
};

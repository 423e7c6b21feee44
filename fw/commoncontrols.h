#pragma once
// The common controls 6 (themed controls, comctl32 6) through an activation
// context of the program's own instead of the process's manifest. The
// process starts without them, so a window made in a plain scope is a
// system control of its own and loads no comctl32: the first page, whose
// controls the kit draws itself, is up without it. Every other window of a
// thread that uses the context is themed as before.
//
// The context is made once from the manifest resource the program names;
// a thread activates it for the rest of its life (the UI thread at start,
// worker threads as they begin).

#include "fw/platform.h"

// Makes the context from the program's manifest resource id (once) and
// activates it on the calling thread; FALSE when it cannot be made.
BOOL FwUseCommonControls(UINT manifestId);
// On a thread started after FwUseCommonControls: activates the same context
// (nothing when the program uses none, or the thread has it already).
void FwUseCommonControlsOnThisThread();
// TRUE while the calling thread has the context active.
BOOL FwCommonControlsActive();

// For its lifetime (when plain) the calling thread makes its windows without
// the common controls 6 (system controls, no comctl32); the context is
// active again afterwards. Only for windows all drawn by the program: a
// standard control made here would stay unthemed.
class CPlainControlsScope {
public:
    explicit CPlainControlsScope(bool plain = true);
    ~CPlainControlsScope();
    CPlainControlsScope(const CPlainControlsScope&) = delete;
    CPlainControlsScope& operator=(const CPlainControlsScope&) = delete;

private:
    BOOL m_bWasActive;
};

/*
 * Keeps one process-wide activation context and, for each thread, the cookie of its activation.
 * FwUseCommonControls creates the context and has to succeed before the other functions have any
 * effect; CPlainControlsScope ends the thread's activation for a while and its destructor starts a
 * new one.
 */
#include "fw/commoncontrols.h"

namespace {

HANDLE g_context = INVALID_HANDLE_VALUE;
// The activation's cookie of each thread; 0 while it has none.
thread_local ULONG_PTR t_cookie = 0;

BOOL Activate()
{
    if (t_cookie != 0)
        return TRUE;
    if (g_context == INVALID_HANDLE_VALUE)
        return FALSE;
    ULONG_PTR cookie = 0;
    if (!::ActivateActCtx(g_context, &cookie) || cookie == 0)
        return FALSE;
    t_cookie = cookie;
    return TRUE;
}

}  // namespace

BOOL FwUseCommonControls(UINT manifestId)
{
    if (g_context == INVALID_HANDLE_VALUE) {
        char exe[MAX_PATH] = "";
        const DWORD n = ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
        // A result of MAX_PATH means the path was cut off.
        if (n == 0 || n >= MAX_PATH)
            return FALSE;
        ACTCTXA ctx = {};
        ctx.cbSize = sizeof(ctx);
        ctx.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
        ctx.lpSource = exe;
        ctx.hModule = ::GetModuleHandleA(nullptr);
        ctx.lpResourceName = MAKEINTRESOURCEA(manifestId);
        // A failure leaves INVALID_HANDLE_VALUE, so Activate returns FALSE and the next call tries
        // again.
        g_context = ::CreateActCtxA(&ctx);
    }
    return Activate();
}

void FwUseCommonControlsOnThisThread()
{
    Activate();
}

BOOL FwCommonControlsActive()
{
    return t_cookie != 0;
}

// In a nested scope t_cookie is already 0, so only the outer scope reactivates.
CPlainControlsScope::CPlainControlsScope(bool plain)
    : m_bWasActive(plain && t_cookie != 0)
{
    // Only the innermost activation can end: anything activated above ours
    // keeps this scope from taking effect.
    HANDLE current = nullptr;
    const bool innermost = m_bWasActive && ::GetCurrentActCtx(&current) && current == g_context;
    // GetCurrentActCtx added a reference, which is given back here.
    if (current)
        ::ReleaseActCtx(current);
    if (innermost && ::DeactivateActCtx(0, t_cookie))
        t_cookie = 0;
    else
        m_bWasActive = FALSE;
}

CPlainControlsScope::~CPlainControlsScope()
{
    if (m_bWasActive)
        Activate();
}

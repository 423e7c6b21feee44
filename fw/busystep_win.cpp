#include "fw/busystep.h"

namespace {
CBusyStep* s_current = nullptr;
}  // namespace

CBusyStep::CBusyStep() : m_pOuter(s_current), m_nStart(::GetTickCount64()), m_nNextRepaint(0)
{
    s_current = this;
}

CBusyStep::~CBusyStep()
{
    if (m_bWaitShown)
        ::SetCursor(m_hOldCursor);
    s_current = m_pOuter;
}

void CBusyStep::RepaintWaiting()
{
    MSG msg;
    // Only paint messages: the step's data must not change under it. A few
    // rounds at most, as a window that paints badly could ask again at once.
    for (int i = 0; i < 64 && ::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
        ::DispatchMessageA(&msg);
}

void CBusyStep::Pump()
{
    const unsigned long long now = ::GetTickCount64();
    if (!m_bWaitShown && now - m_nStart >= kWaitAfterMs) {
        m_bWaitShown = true;
        m_hOldCursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    }
    if (now >= m_nNextRepaint) {
        m_nNextRepaint = now + kRepaintEveryMs;
        RepaintWaiting();
    }
}

void CBusyStep::PumpCurrent()
{
    if (s_current)
        s_current->Pump();
}

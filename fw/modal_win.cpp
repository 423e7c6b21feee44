/*
 * Counts the running modal loops and remembers their windows, innermost last. A CModalLoop adds a
 * slot when built and removes it when destroyed, so the objects must end in reverse order of their
 * creation. Messages requested meanwhile wait in a list that the last loop to end posts.
 */
#include "fw/modal.h"

#include <algorithm>
#include <vector>

#include "fw/winapp.h"

namespace {

// UI thread only: the loops are counted there and nowhere else.
struct ModalState {
    int depth = 0;
    std::vector<HWND> windows;  // one per running loop, innermost last
    struct Pending {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Pending> pending;
};

ModalState& State()
{
    static ModalState state;
    return state;
}

void PostPending()
{
    std::vector<ModalState::Pending> pending;
    // The swap empties the shared list before posting, so each request is taken once.
    pending.swap(State().pending);
    for (const ModalState::Pending& p : pending) {
        // The window may have been destroyed while its message waited.
        if (::IsWindow(p.window))
            ::PostMessageA(p.window, p.message, p.wParam, p.lParam);
    }
}

bool UsableOwner(HWND window)
{
    return window && ::IsWindow(window) && ::IsWindowEnabled(window);
}

}  // namespace

CModalLoop::CModalLoop(HWND window) : m_bCounted(FwIsUiThread())
{
    if (!m_bCounted)
        return;
    ++State().depth;
    // The slot is the index of the entry pushed next: an outer loop gets 0, a loop inside it 1.
    m_nSlot = State().windows.size();
    State().windows.push_back(window);
}

CModalLoop::~CModalLoop()
{
    if (!m_bCounted)
        return;
    // Cuts the list back to the loops outside this one; ending slot 1 leaves only slot 0. This
    // comes before posting, so the list is empty when depth reaches 0.
    State().windows.resize(m_nSlot);
    if (--State().depth == 0)
        PostPending();
}

void CModalLoop::SetWindow(HWND window)
{
    if (m_bCounted && m_nSlot < State().windows.size())
        State().windows[m_nSlot] = window;
}

int FwModalDepth()
{
    return State().depth;
}

HWND FwGetModalOwner()
{
    const std::vector<HWND>& windows = State().windows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // Loops without a window of their own hold nullptr and are skipped here, as are disabled
        // dialogs.
        if (UsableOwner(*it))
            return *it;
    }
    HWND active = ::GetActiveWindow();
    if (UsableOwner(active))
        return active;
    CWnd* main = AfxGetMainWnd();
    // The last resort is returned without the enabled check, and may be null.
    return main ? main->m_hWnd : nullptr;
}

void FwPostWhenModalEnds(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (State().depth == 0) {
        ::PostMessageA(window, message, wParam, lParam);
        return;
    }
    std::vector<ModalState::Pending>& pending = State().pending;
    // The replacing request also moves to the end of the posting order.
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&](const ModalState::Pending& p) {
                                     return p.window == window && p.message == message;
                                 }),
                  pending.end());
    pending.push_back({window, message, wParam, lParam});
}

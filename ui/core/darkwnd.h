#pragma once
// The dimming overlay: a half-transparent layered window over the main
// window while a modal kit dialog is open. Switched on by theme style 7,
// which the application leaves at 0.
//
// CDarkWndStack owns its overlays (topmost last); Pop and RemoveAll destroy
// their windows and delete the objects.

#include "base/arrays.h"
#include "fw/wnd.h"
#include <vector>

class CDarkWnd : public CWnd {
public:
    CRectArray m_CutOuts;  // screen rectangles left undimmed

    // Creates the overlay over the main window, owned by owner (the main
    // window when null). TRUE when the window exists afterwards.
    BOOL Create(CWnd* owner);
    BOOL OnEraseBkgnd(CDC* dc);

    DECLARE_MESSAGE_MAP()
};

class CDarkWndStack {
public:
    static CDarkWndStack& GetInstance();
    ~CDarkWndStack() { RemoveAll(); }

    BOOL Push(CWnd* owner);
    BOOL Pop();
    void RemoveAll();
    int GetCount() const { return (int)m_Items.size(); }

private:
    std::vector<CDarkWnd*> m_Items;
};

/*
 * Ties menu handles to CMenu objects through maps kept per thread. Attach registers an owning
 * object and Detach unregisters it; the create, load and destroy calls all go through these two.
 * FromHandle prefers the registered object and otherwise makes a borrowed wrapper, which lives
 * until DeleteTempMap and never destroys its menu.
 */
#include "fw/menu.h"
#include "fw/resources.h"
#include "fw/threadstate.h"
#include "fw/wnd.h"

#include <memory>
#include <unordered_map>

namespace {

struct MenuMaps {
    std::unordered_map<HMENU, CMenu*> permanent;
    std::unordered_map<HMENU, std::unique_ptr<CMenu>> temp;
    CMenu* tracked = nullptr;

    static MenuMaps& Get() { return FwThreadState<MenuMaps>(); }
};

}  // namespace

CMenu::~CMenu()
{
    // A borrowed wrapper only lets go of the handle; the menu belongs to someone else.
    if (m_bBorrowed)
        Detach();
    else
        DestroyMenu();
}

BOOL CMenu::Attach(HMENU menu)
{
    if (!menu || m_hMenu)
        return FALSE;
    m_hMenu = menu;
    if (!m_bBorrowed)
        MenuMaps::Get().permanent[menu] = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    if (h && !m_bBorrowed) {
        auto& map = MenuMaps::Get().permanent;
        auto it = map.find(h);
        // Another object may have attached the same handle later and taken over the entry, so only
        // an entry that still points here is erased.
        if (it != map.end() && it->second == this)
            map.erase(it);
    }
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(UINT id)
{
    return Attach(::LoadMenuA(FwGetResourceHandle(), MAKEINTRESOURCEA(id)));
}

BOOL CMenu::DestroyMenu()
{
    // Detaching first takes the handle out of the map, so no lookup finds this object under a
    // destroyed menu.
    HMENU h = Detach();
    return h ? ::DestroyMenu(h) : FALSE;
}

CMenu* CMenu::FromHandlePermanent(HMENU menu)
{
    auto& map = MenuMaps::Get().permanent;
    auto it = map.find(menu);
    return it == map.end() ? nullptr : it->second;
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!menu)
        return nullptr;
    if (CMenu* p = FromHandlePermanent(menu))
        return p;
    auto& temp = MenuMaps::Get().temp;
    auto it = temp.find(menu);
    if (it != temp.end())
        return it->second.get();
    auto obj = std::make_unique<CMenu>();
    // Must be set before Attach, which would otherwise register the wrapper as permanent.
    obj->m_bBorrowed = true;
    obj->Attach(menu);
    CMenu* p = obj.get();
    temp.emplace(menu, std::move(obj));
    return p;
}

void CMenu::DeleteTempMap()
{
    MenuMaps::Get().temp.clear();
}

int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const
{
    // With no buffer the call returns the length alone. A text of 5 characters then gets a buffer
    // of 6, for the terminator.
    int n = ::GetMenuStringA(m_hMenu, id, nullptr, 0, flags);
    if (n <= 0) {
        text.Empty();
        return 0;
    }
    n = ::GetMenuStringA(m_hMenu, id, text.GetBuffer(n + 1), n + 1, flags);
    text.ReleaseBuffer(n);
    return n;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT*)
{
    return TrackPopupMenuEx(flags, x, y, owner, nullptr);
}

BOOL CMenu::TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, TPMPARAMS* params)
{
    CMenu*& tracked = MenuMaps::Get().tracked;
    // Tracking can nest, so the outer menu is put back when the inner one closes.
    CMenu* previous = tracked;
    tracked = this;
    BOOL r = ::TrackPopupMenuEx(m_hMenu, flags, x, y, owner ? owner->m_hWnd : nullptr, params);
    tracked = previous;
    return r;
}

CMenu* CMenu::GetTrackedMenu()
{
    return MenuMaps::Get().tracked;
}

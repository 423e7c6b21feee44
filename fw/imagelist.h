/*
 * Ties the lifetime of an image list handle to an object and forwards the remaining calls to the
 * common controls library. Create and Attach take a handle in, Detach lets it go, and
 * DeleteImageList destroys it by way of Detach. Copying is disabled because two objects would
 * destroy the same handle.
 */
#pragma once
// CImageList owns a common-control image list (ImageList_Destroy in the
// destructor unless detached).

#include "fw/gdi.h"

#include <commctrl.h>

class CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    virtual ~CImageList() { DeleteImageList(); }

    HIMAGELIST m_hImageList = nullptr;
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    // Checks for a missing list itself and reports 0.
    int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }
    BOOL GetImageInfo(int index, IMAGEINFO* info) const { return ImageList_GetImageInfo(m_hImageList, index, info); }
    int Add(const CBitmapRef* bitmap, COLORREF mask) { return ImageList_AddMasked(m_hImageList, *bitmap, mask); }
    // The bitmap pointer is dereferenced and must not be null; the mask may be, for lists created
    // without ILC_MASK.
    int Add(const CBitmapRef* bitmap, const CBitmapRef* mask) { return ImageList_Add(m_hImageList, *bitmap, mask ? (HBITMAP)*mask : nullptr); }
    int Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
    BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
    BOOL Draw(CDC* dc, int index, POINT p, UINT style) { return ImageList_Draw(m_hImageList, index, dc->m_hDC, p.x, p.y, style); }
    COLORREF SetBkColor(COLORREF c) { return ImageList_SetBkColor(m_hImageList, c); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
    BOOL SetImageCount(UINT count) { return ImageList_SetImageCount(m_hImageList, count); }
    // Creates a new icon, which the caller must release with DestroyIcon.
    HICON ExtractIcon(int index) { return ImageList_GetIcon(m_hImageList, index, ILD_NORMAL); }
};

inline BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    // A failed creation passes null to Attach, so the result is FALSE and the list held before is
    // kept.
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

inline BOOL CImageList::Attach(HIMAGELIST list)
{
    if (!list)
        return FALSE;
    // The old list is destroyed before the new handle is stored, so never pass the handle already
    // held.
    DeleteImageList();
    m_hImageList = list;
    return TRUE;
}

inline HIMAGELIST CImageList::Detach()
{
    HIMAGELIST h = m_hImageList;
    m_hImageList = nullptr;
    return h;
}

inline BOOL CImageList::DeleteImageList()
{
    // The member is cleared before the handle is destroyed, so a second call, or the destructor
    // afterwards, finds null and returns FALSE.
    HIMAGELIST h = Detach();
    return h ? ImageList_Destroy(h) : FALSE;
}

#pragma once
// Property pages and sheets over the system's property sheet.
//
// The sheet runs modeless with its own modal loop (owner disabled, the
// PreTranslateMessage walk, then the sheet's dialog-message handling), as
// CDialog does; the loop ends when the system has closed the pages (OK or
// Cancel). The result is IDOK when the pages were applied, else IDCANCEL.
// Pages are linked to their objects when the system creates them (the first
// time each is shown) and unlinked when they are destroyed.

#include "fw/dialog.h"

#include <prsht.h>

#include <vector>

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);

    PROPSHEETPAGEA m_psp = {};
    CPropertySheet* m_pSheet = nullptr;

    // PSN_SETACTIVE: FALSE refuses the page.
    virtual BOOL OnSetActive() { return TRUE; }
    // PSN_KILLACTIVE: FALSE keeps the page (the default saves the data).
    virtual BOOL OnKillActive() { return UpdateData(TRUE); }
    // PSN_APPLY calls OnApply, whose default calls OnOK; PSN_RESET calls OnReset -> OnCancel.
    virtual BOOL OnApply()
    {
        OnOK();
        return TRUE;
    }
    virtual void OnReset() { OnCancel(); }
    void OnOK() override {}
    void OnCancel() override {}
    void SetModified(BOOL changed = TRUE);

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    CString m_caption;
};

class CPropertySheet : public CWnd {
public:
    explicit CPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);

    PROPSHEETHEADERA m_psh = {};

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return (int)m_pages.size(); }
    CPropertyPage* GetPage(int index) const { return index >= 0 && index < GetPageCount() ? m_pages[index] : nullptr; }
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const { return GetPage(GetActiveIndex()); }
    BOOL SetActivePage(int index);
    CWnd* GetTabControl() const { return CWnd::FromHandle((HWND)::SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0)); }

    virtual INT_PTR DoModal();
    // Called once the sheet window and its first page exist.
    virtual BOOL OnInitDialog() { return TRUE; }
    // The page of that index has accepted to become the active one, however
    // the change came about (a tab, the sheet's keys, PSM_SETCURSEL).
    virtual void OnPageActivated(int) {}
    BOOL PreTranslateMessage(MSG* msg) override;

    // Set by the pages: IDOK when they were applied.
    int m_nModalResult = IDCANCEL;

private:
    void Build(std::vector<PROPSHEETPAGEA>& pages);
    CWnd* m_pParentWnd;
    CString m_caption;
    std::vector<CPropertyPage*> m_pages;
};

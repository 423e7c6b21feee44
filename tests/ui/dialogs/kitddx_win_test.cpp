// The kit's data exchange in a small dialog: dates, numbers with units and
// combo selections, loaded and saved back, and a mistyped date that keeps
// the dialog open.
#include <gtest/gtest.h>

#include "base/basetexts.h"
#include "fw/dialog.h"
#include "tests/base/fake_baseservices.h"
#include "tests/fw/dlgtemplate.h"
#include "ui/dialogs/kitddx.h"

#include <climits>

namespace {

enum {
    IDC_DATE = 200,
    IDC_MM = 201,
    IDC_LABELS = 202,
    IDC_KIND = 203,
    IDC_COUNT = 204
};

DialogTemplateBuilder MakeTemplate(DWORD style)
{
    DialogTemplateBuilder t("Daten", style, 200, 110);
    t.Add("EDIT", "", IDC_DATE, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 5, 5, 100, 12)
        .Add("EDIT", "", IDC_MM, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 5, 20, 100, 12)
        .Add("EDIT", "", IDC_LABELS, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 5, 35, 100, 12)
        .Add("COMBOBOX", "", IDC_KIND, WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 5, 50, 100, 60)
        .Add("COMBOBOX", "", IDC_COUNT, WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 5, 65, 100, 60)
        .Add("BUTTON", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 120, 5, 50, 14)
        .Add("BUTTON", "Abbrechen", IDCANCEL, WS_TABSTOP, 120, 25, 50, 14);
    return t;
}

class DataDlg : public CDialog {
public:
    CDate m_date;
    int m_mm = 25;
    long m_labels = 1;
    unsigned m_kind = 7;
    int m_count = 12;

    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_DateEdit(dx, IDC_DATE, m_date);
        DDX_IntUnit(dx, IDC_MM, m_mm, "mm");
        DDX_LongUnit(dx, IDC_LABELS, m_labels, m_labels == 1 ? "Etikett" : "Etiketten");
        DDX_CBItemData(dx, IDC_KIND, m_kind);
        DDX_CBNumber(dx, IDC_COUNT, m_count);
    }

    BOOL OnInitDialog() override
    {
        struct {
            const char* text;
            DWORD_PTR data;
        } kinds[] = {
            {"Privat", (5u << 8) | 3u},
            {"Firma", (7u << 8) | 1u},
            {"Firma 2", (7u << 8) | 2u},
            {"Verein", 9u << 8},
        };
        for (const auto& k : kinds) {
            int i = (int)SendDlgItemMessageA(m_hWnd, IDC_KIND, CB_ADDSTRING, 0, (LPARAM)k.text);
            SendDlgItemMessageA(m_hWnd, IDC_KIND, CB_SETITEMDATA, i, (LPARAM)k.data);
        }
        for (const char* c : {"1 St\xFC"
                              "ck",
                              "10 St\xFC"
                              "ck",
                              "12 St\xFC"
                              "ck",
                              "x"})
            SendDlgItemMessageA(m_hWnd, IDC_COUNT, CB_ADDSTRING, 0, (LPARAM)c);
        return CDialog::OnInitDialog();
    }

    CString Text(int id) const
    {
        CString t;
        GetDlgItemText(id, t);
        return t;
    }
    int Selection(int id) const { return (int)SendDlgItemMessageA(m_hWnd, id, CB_GETCURSEL, 0, 0); }
    void Select(int id, int index) { SendDlgItemMessageA(m_hWnd, id, CB_SETCURSEL, index, 0); }
};

class KitDdxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDateFormatCode(0);
        m_template = MakeTemplate(WS_POPUP | WS_CAPTION | WS_VISIBLE);
        m_dlg.m_date.Set(24, 12, 2024);
    }
    void TearDown() override
    {
        if (m_dlg.m_hWnd)
            m_dlg.DestroyWindow();
    }
    FakeBaseServices m_boxes;
    DialogTemplateBuilder m_template{"", 0, 0, 0};
    DataDlg m_dlg;
};

TEST_F(KitDdxTest, LoadingFillsTheControls)
{
    ASSERT_TRUE(m_dlg.CreateIndirect(m_template.Get(), nullptr));
    EXPECT_EQ(CString("24.12.2024"), m_dlg.Text(IDC_DATE));
    EXPECT_EQ(CString("25 mm"), m_dlg.Text(IDC_MM));
    EXPECT_EQ(CString("1 Etikett"), m_dlg.Text(IDC_LABELS));
    EXPECT_EQ(1, m_dlg.Selection(IDC_KIND));   // the first of two items of value 7
    EXPECT_EQ(2, m_dlg.Selection(IDC_COUNT));  // "12 Stueck", not "1 Stueck" or "10 Stueck"
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(25, m_dlg.m_mm);
    EXPECT_EQ(1, m_dlg.m_labels);
    EXPECT_EQ(7u, m_dlg.m_kind);
    EXPECT_EQ(12, m_dlg.m_count);
    EXPECT_EQ(CString("24.12.2024"), m_dlg.m_date.FormatDMY());
}

TEST_F(KitDdxTest, NumbersWithUnitsAsTheUserTypesThem)
{
    ASSERT_TRUE(m_dlg.CreateIndirect(m_template.Get(), nullptr));
    struct {
        const char* text;
        int value;
    } cases[] = {
        {"12mm", 12},
        {"mm", 0},
        {"", 0},
        {" -3 mm", -3},
        {"7,5 mm", 7},
        {"99999999999 mm", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        m_dlg.SetDlgItemText(IDC_MM, c.text);
        m_dlg.SetDlgItemText(IDC_LABELS, c.text);
        ASSERT_TRUE(m_dlg.UpdateData(TRUE)) << c.text;
        EXPECT_EQ(c.value, m_dlg.m_mm) << c.text;
        EXPECT_EQ((long)c.value, m_dlg.m_labels) << c.text;
    }
    m_dlg.m_labels = 3;
    m_dlg.UpdateData(FALSE);
    EXPECT_EQ(CString("3 Etiketten"), m_dlg.Text(IDC_LABELS));
}

TEST_F(KitDdxTest, ComboSelectionsByItemDataAndLeadingNumber)
{
    m_dlg.m_kind = 8;    // no item carries it
    m_dlg.m_count = 11;  // no item begins with it
    ASSERT_TRUE(m_dlg.CreateIndirect(m_template.Get(), nullptr));
    EXPECT_EQ(-1, m_dlg.Selection(IDC_KIND));
    EXPECT_EQ(-1, m_dlg.Selection(IDC_COUNT));
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(0u, m_dlg.m_kind);   // saved unchanged: 0
    EXPECT_EQ(11, m_dlg.m_count);  // no selection keeps the value

    m_dlg.Select(IDC_KIND, 2);
    m_dlg.Select(IDC_COUNT, 1);
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(7u, m_dlg.m_kind);
    EXPECT_EQ(10, m_dlg.m_count);
    m_dlg.Select(IDC_KIND, 3);
    m_dlg.Select(IDC_COUNT, 3);
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(9u, m_dlg.m_kind);
    EXPECT_EQ(0, m_dlg.m_count);  // "x" has no number

    CComboBox kinds;
    ASSERT_TRUE(kinds.SubclassDlgItem(IDC_KIND, &m_dlg));
    struct {
        unsigned value;
        int index;
    } finds[] = {{5, 0}, {7, 1}, {9, 3}, {3, -1}, {0, -1}};
    for (const auto& f : finds)
        EXPECT_EQ(f.index, FindComboItemData(&kinds, f.value)) << f.value;
    kinds.ResetContent();
    EXPECT_EQ(-1, FindComboItemData(&kinds, 0));
    EXPECT_EQ(-1, FindComboNumber(&kinds, 0));
    kinds.UnsubclassWindow();
}

TEST_F(KitDdxTest, DateEntriesBlankValidAndMistyped)
{
    ASSERT_TRUE(m_dlg.CreateIndirect(m_template.Get(), nullptr));
    struct {
        const char* text;
        bool ok;
        const char* stored;
    } cases[] = {
        {"1.2.2020", true, "01.02.2020"},
        {"   ", true, ""},
        {"", true, ""},
        {"31.2.2021", true, "28.02.2021"},
        {"Montag", false, "24.12.2024"},
        {"99.99.9999", false, "24.12.2024"},
    };
    for (const auto& c : cases) {
        m_dlg.m_date.Set(24, 12, 2024);
        m_boxes.boxes.clear();
        m_dlg.SetDlgItemText(IDC_DATE, c.text);
        m_dlg.SetDlgItemText(IDC_MM, "40 mm");
        EXPECT_EQ(c.ok, m_dlg.UpdateData(TRUE) != FALSE) << c.text;
        EXPECT_EQ(CString(c.stored), m_dlg.m_date.FormatDMY()) << c.text;
        ASSERT_EQ(c.ok ? 0u : 1u, m_boxes.boxes.size()) << c.text;
        if (!c.ok) {
            EXPECT_EQ("Bitte geben Sie ein g\xFCltiges Datum ein.", m_boxes.boxes[0].text);
            EXPECT_EQ(::GetDlgItem(m_dlg.m_hWnd, IDC_DATE), ::GetFocus());
        }
        m_dlg.m_mm = 0;
    }
}

// OK with a mistyped date: the message, the dialog stays; Escape then ends it.
class MistypedDateDlg : public DataDlg {
public:
    int m_okCalls = 0;
    bool m_openAfterOk = false;
    BOOL OnInitDialog() override
    {
        DataDlg::OnInitDialog();
        ::SetDlgItemTextA(m_hWnd, IDC_DATE, "32.13.");
        ::PostMessageA(m_hWnd, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    void OnOK() override
    {
        ++m_okCalls;
        DataDlg::OnOK();
        m_openAfterOk = !m_bEndModal && ::IsWindow(m_hWnd);
        ::PostMessageA(::GetDlgItem(m_hWnd, IDC_DATE), WM_KEYDOWN, VK_ESCAPE, 1);
    }
};

TEST_F(KitDdxTest, MistypedDateKeepsTheDialogOpen)
{
    MistypedDateDlg dlg;
    dlg.m_date.Set(5, 6, 2007);
    ASSERT_TRUE(dlg.InitModalIndirect(m_template.Get(), nullptr));
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(1, dlg.m_okCalls);
    EXPECT_TRUE(dlg.m_openAfterOk);
    EXPECT_EQ(1u, m_boxes.boxes.size());
    EXPECT_EQ(CString("05.06.2007"), dlg.m_date.FormatDMY());
}

}  // namespace

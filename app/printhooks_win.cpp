#include "app/printhooks.h"

#include "app/adresslabel.h"
#include "base/language.h"
#include "contacts/adress.h"
#include "contacts/photofolder.h"
#include "fw/busystep.h"
#include "fw/image.h"
#include "print/druckendlg.h"
#include "print/druckenoptiondlg.h"
#include "print/druckmedium.h"
#include "print/einzeletikettdlg.h"
#include "print/umschlagdruckendlg.h"
#include "print/printdoc.h"
#include "res/resource.h"
#include "store/stammdaten.h"
#include "ui/dialogs/unibox.h"
#include "ui/lists/listprint.h"
#include "ui/lists/newlistctrl3.h"

namespace {

// The memo and card printouts print at once on a document of their own,
// through the print dialog owned by the card or the editor: they run inside
// a modal dialog, which the preview page would outlive.
class CDirectContactPrinter : public CContactPrinter {
public:
    int GetLineHeight(int size) override { return m_Metrics.GetLineHeight(size); }
    int GetTextWidth(const CString& text, int size) override { return m_Metrics.GetTextWidth(text, size); }
    BOOL PrintItems(const std::vector<ContactPrintItem>& items, CWnd* owner) override
    {
        CPrintDocument doc;
        FillContactPrintout(items, doc);
        return doc.Print(FALSE, owner ? owner->m_hWnd : nullptr) ? TRUE : FALSE;
    }

private:
    CPrintDocumentMetrics m_Metrics;
};

BOOL ShowCardPrintouts(int, const CCardPrintout& portrait, const CCardPrintout& landscape, const CString& title)
{
    ResetPrintDocuments();
    FillCardPrintout(portrait, g_PrintDocPortrait);
    if (!landscape.items.empty()) {
        FillCardPrintout(landscape, g_PrintDocLandscape);
        g_LandscapeAvailable = true;
    }
    g_PrintTitle = title;
    return ShowPrintPreview() ? TRUE : FALSE;
}

// A photo the printout can show: decodable, with its pixel size.
bool MeasurePhoto(const CString& photo, CString& path, int& width, int& height)
{
    path = GetPhotoPathForReading(photo);
    const std::shared_ptr<CImage> picture = LoadPrintPicture(path);
    if (!picture || picture->IsNull())
        return false;
    width = picture->GetWidth();
    height = picture->GetHeight();
    return true;
}

// The medium's dialogs and the print dialog, owned by the page's window.
class CLabelPrintDialogs : public ILabelPrintUi {
public:
    explicit CLabelPrintDialogs(CWnd* parent) : m_pParent(parent) {}
    bool AskSheetLabels(CDruckMedium& medium, CLabelPrintChoice& choice, bool& changed) override
    {
        CEinzelEtikettDlg dialog(medium, m_pParent);
        dialog.m_bCountShown = true;
        dialog.m_pEditSettings = [](CDruckMedium& edited, CWnd* parent) { return edited.EditSettings(parent); };
        const bool ok = dialog.DoModal() == IDOK;
        changed = dialog.m_bSettingsChanged;
        choice.count = dialog.m_nCount;
        choice.start = g_nLabelStart;
        return ok;
    }
    bool AskEnvelopeFeed(CDruckMedium& medium, bool& normalFeed) override
    {
        CUmschlagDruckenDlg dialog(medium, m_pParent);
        dialog.m_bSingle = true;
        if (dialog.DoModal() != IDOK)
            return false;
        normalFeed = dialog.m_nFeed == 1;
        return true;
    }
    bool Print(CPrintDocument& doc, bool landscape) override
    {
        return doc.Print(landscape ? TRUE : FALSE, m_pParent ? m_pParent->m_hWnd : nullptr);
    }
    void Tell(unsigned stringId, int value) override
    {
        CString text;
        FormatTranslatedString(text, stringId, value);
        UniMessageBox(text, MB_OK | MB_ICONINFORMATION);
    }

private:
    CWnd* m_pParent;
};

// The list page's printout: the list laid out upright and across, the
// upright one shown first.
BOOL PrintListToPreview(CNewListCtrl3& list, const CString& title)
{
    ResetPrintDocuments();
    g_LandscapeAvailable = true;
    CStammDaten settings;
    g_nListPrintFontSize = settings.GetListFontsize();
    int margins[4] = {0, 0, 0, 0};
    settings.GetPrintMargins(margins);
    {
        // Thousands of rows: the wait cursor and the windows kept painted.
        CBusyStep busy;
        g_pfnListPrintStep = &CBusyStep::PumpCurrent;
        CBusyStep::RepaintWaiting();  // what the menu covered
        list.Print(&g_PrintDocPortrait, title, 0, 0, 0, FALSE, margins[0], margins[1], margins[2], margins[3]);
        list.Print(&g_PrintDocLandscape, title, 0, 0, 0, TRUE, margins[0], margins[1], margins[2], margins[3]);
    }
    return ShowPrintPreview() ? TRUE : FALSE;
}

}  // namespace

namespace {

// One contact on the current medium; a sheet label goes to the preview
// page unless printNow.
BOOL PrintLabelOnMedium(CAdress& record, CWnd* parent, bool printNow)
{
    CStammDaten settings;
    const int type = settings.GetPrintMedium();
    CDruckMedium medium;
    LoadPrintMedium(settings, type, medium);
    const bool preview = medium.m_nType == CDruckMedium::kSheetLabels && !printNow;
    CLabelPrintDialogs dialogs(parent);
    bool changed = false;
    const bool ok = PrintContactLabel(record, medium, preview, changed, dialogs);
    if (changed)
        SavePrintMedium(settings, type, medium);
    if (ok && preview)
        ShowPrintPreview();
    return ok ? TRUE : FALSE;
}

}  // namespace

BOOL PrintLabelOfContact(CAdress& record, CWnd* parent)
{
    return PrintLabelOnMedium(record, parent, false);
}

BOOL PrintLabelFromCard(CAdress& record, CWnd* parent)
{
    return PrintLabelOnMedium(record, parent, true);
}

BOOL PrintContactList(CNewListCtrl3& list, const CString& title)
{
    return PrintListToPreview(list, title);
}

CContactPrinter& GetDirectContactPrinter()
{
    static CDirectContactPrinter printer;
    return printer;
}

const CCardPrintService& GetPreviewCardPrintService()
{
    static const CCardPrintService service = [] {
        CCardPrintService made;
        made.measure = MakeCardPrintMeasure();
        made.measure.image = &MeasurePhoto;
        made.show = &ShowCardPrintouts;
        return made;
    }();
    return service;
}

int RunPrintOptionsTile(CWnd* parent)
{
    return RunPrintOptionsDialog(parent) ? 1 : 0;
}

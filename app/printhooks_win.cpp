#include "app/printhooks.h"

#include "app/optionhooks.h"
#include "contacts/photofolder.h"
#include "fw/image.h"
#include "print/druckendlg.h"
#include "print/druckenoptiondlg.h"
#include "print/printdoc.h"
#include "res/resource.h"

namespace {

// The memo and card printouts go to the preview page, which prints them.
class CPreviewContactPrinter : public CContactPrinter {
public:
    int GetLineHeight(int size) override { return m_Metrics.GetLineHeight(size); }
    int GetTextWidth(const CString& text, int size) override { return m_Metrics.GetTextWidth(text, size); }
    BOOL PrintItems(const std::vector<ContactPrintItem>& items, CWnd*) override
    {
        ResetPrintDocuments();
        FillContactPrintout(items, g_PrintDocPortrait);
        return ShowPrintPreview() ? TRUE : FALSE;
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
    path = GetPhotoFolder().GetFilesPath(photo);
    const std::shared_ptr<CImage> picture = LoadPrintPicture(path);
    if (!picture || picture->IsNull())
        return false;
    width = picture->GetWidth();
    height = picture->GetHeight();
    return true;
}

}  // namespace

void InstallPrintHooks()
{
    static CPreviewContactPrinter printer;
    SetContactPrinter(&printer);
    static CCardPrintService service;
    service.measure = MakeCardPrintMeasure();
    service.measure.image = &MeasurePhoto;
    service.show = &ShowCardPrintouts;
    SetCardPrintService(&service);
    SetOptionTileHandler(ID_PRINT_OPTIONS, [](CWnd* parent) { return RunPrintOptionsDialog(parent) ? 1 : 0; });
}

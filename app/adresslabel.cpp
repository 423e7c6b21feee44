/*
 * Turns one contact into address lines and lets the printing layer draw them, either directly into
 * a given document or as a complete print job. PrintContactLabel first lets the user interface
 * fill the print choice, then PrepareContactLabel picks the document and draws into it, and the
 * result goes to the printer unless a preview is wanted. The print documents and the landscape and
 * preview flags are globals of the printing layer, so each job begins by resetting them.
 */
#include "app/adresslabel.h"

#include "contacts/adress.h"
#include "print/addresslabel.h"
#include "print/druckmedium.h"
#include "print/mediumdesign.h"
#include "print/printdoc.h"

namespace {

CLabelAddress ContactAddress(const CAdress& contact, const AdressColumnFlags& flags, BOOL capitals)
{
    CString lines, kix;
    contact.GetAddressLines(flags, capitals, lines, kix);
    return MakeLabelAddress(lines, kix);
}

}  // namespace

void GiveLabelSample()
{
    CAdress sample;
    sample.SetSampleData();
    AdressColumnFlags all;
    // Every column flag is set by reference, so the sample shows all address columns whatever a
    // real medium has switched off.
    for (int& flag : all)
        flag = 1;
    CAddressTexts texts;
    sample.GetAddressTexts(all, texts);
    SetLabelSample(&texts);
}

void DrawContactLabel(CPrintDocument* doc, const CAdress& contact, const AdressColumnFlags& flags,
                      const char* face, int fontSize, BOOL capitals, const char* sender, int senderFontSize,
                      bool inset, RECT rect)
{
    DrawLabelAddress(doc, ContactAddress(contact, flags, capitals), face, fontSize, sender, senderFontSize, inset,
                     rect);
}

void DrawContactEnvelope(CPrintDocument* doc, const CAdress& contact, const CDruckMedium& medium, bool normalFeed)
{
    DrawEnvelopeAddress(doc, ContactAddress(contact, medium.m_nFields, medium.m_bCapitals), medium, normalFeed);
}

bool PrepareContactLabel(const CAdress& contact, const CDruckMedium& medium, const CLabelPrintChoice& choice,
                         CPrintDocument** doc, bool* landscape)
{
    ResetPrintDocuments();
    *doc = &g_PrintDocPortrait;
    *landscape = false;
    // The pointer refers to the string inside the medium and stays usable because the medium is
    // not changed while drawing; without a printed sender an empty text goes on instead.
    const char* sender = medium.m_bPrintSender ? medium.m_strSender.GetString() : "";
    const int size = medium.m_nLayout[CDruckMedium::layoutFontSize];
    switch (medium.m_nType) {
    case CDruckMedium::kSheetLabels:
        if (choice.count < 1)
            return false;
        // The cell index is ignored because every cell gets the same contact; only the rectangle
        // differs from label to label.
        return DrawSheetLabels(&g_PrintDocPortrait, medium, choice.start, choice.count,
                               [&](int, const RECT& cell) {
                                   DrawContactLabel(&g_PrintDocPortrait, contact, medium.m_nFields,
                                                    medium.m_strFontFace, size, medium.m_bCapitals, sender,
                                                    medium.m_nSenderFontSize, true, cell);
                               });
    case CDruckMedium::kEnvelope:
        // An envelope fed standing moves to the landscape document; this has to be decided before
        // drawing, which goes to *doc.
        if (!choice.normalFeed) {
            *doc = &g_PrintDocLandscape;
            *landscape = true;
        }
        DrawContactEnvelope(*doc, contact, medium, choice.normalFeed);
        g_LandscapeAvailable = false;
        g_PreviewFrameColor = 0xFFFFFF;
        g_LandscapeShown = !choice.normalFeed;
        return true;
    case CDruckMedium::kDymo:
        *doc = &g_PrintDocLandscape;
        *landscape = true;
        // The page takes the size of the label itself, ten units for each layout step: layout
        // values of 89 and 36 give a page of 890 by 360.
        g_PrintDocLandscape.m_rcPage = RECT{0, 0, medium.m_nLayout[CDruckMedium::layoutColumns] * 10,
                                            medium.m_nLayout[CDruckMedium::layoutRows] * 10};
        DrawContactLabel(&g_PrintDocLandscape, contact, medium.m_nFields, medium.m_strFontFace, size,
                         medium.m_bCapitals, sender, medium.m_nSenderFontSize, false, GetDymoLabelRect(medium));
        g_LandscapeAvailable = false;
        g_LandscapeShown = true;
        return true;
    default:
        return true;
    }
}

bool PrintContactLabel(const CAdress& contact, CDruckMedium& medium, bool previewOnly, bool& changed,
                       ILabelPrintUi& ui)
{
    changed = false;
    // Done before any dialog, so a Cancel also leaves the documents reset; the preparation resets
    // them once more.
    ResetPrintDocuments();
    CLabelPrintChoice choice;
    switch (medium.m_nType) {
    case CDruckMedium::kSheetLabels:
        if (!ui.AskSheetLabels(medium, choice, changed))
            return false;
        // Cut after the dialog and before drawing: a count of 1500 prints 1000 labels, while the
        // start position stays as chosen.
        if (choice.count > kMaxContactLabels) {
            ui.Tell(IDS_LABEL_COUNT_CAPPED, kMaxContactLabels);
            choice.count = kMaxContactLabels;
        }
        break;
    case CDruckMedium::kEnvelope:
        if (!ui.AskEnvelopeFeed(medium, choice.normalFeed))
            return false;
        break;
    case CDruckMedium::kDymo:
        break;
    default:
        return true;
    }
    CPrintDocument* doc = nullptr;
    bool landscape = false;
    // The medium is read here, after the dialog, so settings changed there already apply. On
    // failure the changed flag keeps what the dialog reported.
    if (!PrepareContactLabel(contact, medium, choice, &doc, &landscape))
        return false;
    if (previewOnly)
        return true;
    return ui.Print(*doc, landscape);
}

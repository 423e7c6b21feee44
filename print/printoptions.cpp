/*
 * Copies the print options between the settings store and a plain structure, with no range checks
 * in either direction.
 */
#include "print/printoptions.h"

#include "store/stammdaten.h"

const int kListFontSizeChoices[9] = {6, 7, 8, 9, 10, 11, 12, 14, 16};

void LoadPrintOptions(CStammDaten& settings, CPrintOptions& options)
{
    // The order is left, top, right, bottom, the same as the arguments in SavePrintOptions.
    int margins[4];
    settings.GetPrintMargins(margins);
    options.m_nLeft = margins[0];
    options.m_nTop = margins[1];
    options.m_nRight = margins[2];
    options.m_nBottom = margins[3];
    options.m_nListFontSize = settings.GetListFontsize();
    options.m_nGalleryColumns = static_cast<unsigned>(settings.GetPrintColumn());
}

bool SavePrintOptions(CStammDaten& settings, const CPrintOptions& options)
{
    bool ok = settings.SetPrintMargins(static_cast<int>(options.m_nLeft), static_cast<int>(options.m_nTop),
                                       static_cast<int>(options.m_nRight), static_cast<int>(options.m_nBottom)) != FALSE;
    // The setter stands before "&& ok" so that it still runs after an earlier failure; one failed
    // value does not stop the others.
    ok = settings.SetGlobalInt("ListFontsize", options.m_nListFontSize) && ok;
    ok = settings.SetGlobalInt("PrintColumn", static_cast<int>(options.m_nGalleryColumns)) && ok;
    return ok;
}

#pragma once
// The print options the print options dialog edits and the printing
// features read: the page margins ("DruckenRand", mm), the smallest font of
// list printouts ("ListFontsize", points) and the columns of the gallery
// printout ("PrintColumn"), all global settings.

class CStammDaten;

struct CPrintOptions {
    long m_nLeft = 10;
    long m_nTop = 10;
    long m_nRight = 10;
    long m_nBottom = 10;
    int m_nListFontSize = 7;
    unsigned m_nGalleryColumns = 3;
};

void LoadPrintOptions(CStammDaten& settings, CPrintOptions& options);
// False when one of the values could not be stored (the others are).
bool SavePrintOptions(CStammDaten& settings, const CPrintOptions& options);

// The choices of the two lists of the dialog.
extern const int kListFontSizeChoices[9];  // 6 .. 16 points
const int kGalleryColumnsFirst = 2;
const int kGalleryColumnsLast = 7;

/*
 * Defines the shared print values with their defaults, FALSE and 0.
 */
#include "print/printsettings.h"

BOOL g_bPdfEmbedTrueTypeFonts = FALSE;
int g_nLabelListSort = 0;

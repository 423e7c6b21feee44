#pragma once
// Program-wide print values the application sets at start-up.

#include "fw/platform.h"

// PDF output embeds the TrueType fonts it uses.
extern BOOL g_bPdfEmbedTrueTypeFonts;
// Sort column of the labels list (per-computer setting "ListSort1").
extern int g_nLabelListSort;

/*
 * Puts the bitmap list, bitmap combo and group list converters into the engine's table.
 */
#include "ui/controls/combos.h"
#include "ui/markup/combosmarkup.h"

void RegisterComboMarkup()
{
    SetMarkupConverter(MK_BITMAPLIST, ConvertBitmapList);
    SetMarkupConverter(MK_BITMAPCOMBO, ConvertBitmapCombo);
    SetMarkupConverter(MK_GROUP, ConvertGroupList);
}

// Kept apart from the converters so that they link without the engine.
#include "ui/markup/buttonsmarkup.h"

void RegisterButtonMarkup()
{
    SetMarkupConverter(MK_TAB, ConvertTabMarkup);
    SetMarkupConverter(MK_COLORED, ConvertColoredMarkup);
    SetMarkupConverter(MK_IMG, ConvertImgMarkup);
    SetMarkupConverter(MK_IMGBT, ConvertImgButtonMarkup);
    SetMarkupConverter(MK_PUSHBUTTON, ConvertPushButtonMarkup);
    SetMarkupConverter(MK_BUTTONBAR, ConvertButtonBarMarkup);
    SetMarkupConverter(MK_SPIN, ConvertSpinMarkup);
}

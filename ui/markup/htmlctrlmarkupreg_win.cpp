/*
 * Installs the two mark-up text converters in the engine's table.
 */
#include "ui/markup/htmlctrlmarkup.h"

void RegisterHtmlMarkup()
{
    SetMarkupConverter(MK_HTML, ConvertHtmlView);
    SetMarkupConverter(MK_HTMLTEXT, ConvertHtmlText);
}

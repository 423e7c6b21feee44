/*
 * Operates another process's print dialog by messages to its controls. WaitForPrintDialog yields
 * the handle the other functions take; they look each control up once without waiting, so it comes
 * first. ChoosePrinter and ChoosePageRange end with Sync, so the dialog has handled the change
 * before they report success.
 */
#include "tools/e2e/printdialog.h"

#include "tools/e2e/driver.h"

namespace e2e {

HWND WaitForPrintDialog(const Program& prog, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    do {
        // Other dialogs share the class "#32770", so the two controls and a filled printer list
        // identify this one. The short wait lets these checks repeat within timeoutMs.
        HWND dialog = prog.WaitForWindow("#32770", nullptr, 200);
        if (dialog && GetDlgItem(dialog, kPrintDlgPrinterList) && GetDlgItem(dialog, kPrintDlgPageRange) &&
            SendMessageA(GetDlgItem(dialog, kPrintDlgPrinterList), CB_GETCOUNT, 0, 0) > 0)
            return dialog;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

std::string ChosenPrinter(HWND dialog)
{
    return GetText(GetDlgItem(dialog, kPrintDlgPrinterList));
}

std::vector<std::string> PrinterNames(HWND dialog)
{
    std::vector<std::string> names;
    HWND list = GetDlgItem(dialog, kPrintDlgPrinterList);
    // CB_GETLBTEXT is packed across processes for a list that keeps its
    // strings; the dialog's windows are Unicode ones, so the text is asked
    // for in UTF-16 and handed on in code page 1252.
    const int count = list ? static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
        wchar_t wide[256] = L"";
        const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, i, 0);
        // Room for 255 characters and the terminator. A longer name or an error leaves the text
        // empty but still adds an entry, so positions in names match those in the list, which
        // ChoosePrinter relies on.
        if (length >= 0 && length < 256)
            SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide));
        char text[512] = "";
        WideCharToMultiByte(1252, 0, wide, -1, text, sizeof text, nullptr, nullptr);
        names.push_back(text);
    }
    return names;
}

bool ChoosePrinter(HWND dialog, const std::string& name)
{
    HWND list = GetDlgItem(dialog, kPrintDlgPrinterList);
    const std::vector<std::string> names = PrinterNames(dialog);
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != name)
            continue;
        SendMessageA(list, CB_SETCURSEL, i, 0);
        // CB_SETCURSEL does not notify the parent, so the dialog is told of the new selection
        // here.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kPrintDlgPrinterList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        return Sync(dialog) && ChosenPrinter(dialog) == name;
    }
    return false;
}

bool ChoosePageRange(HWND dialog, int from, int to)
{
    HWND range = GetDlgItem(dialog, kPrintDlgPageRange);
    if (!range || !IsWindowEnabled(range))
        return false;
    SendMessageA(range, BM_CLICK, 0, 0);
    return SetText(GetDlgItem(dialog, kPrintDlgFromPage), std::to_string(from)) &&
           SetText(GetDlgItem(dialog, kPrintDlgToPage), std::to_string(to)) && Sync(dialog);
}

bool ClosePrintDialog(HWND dialog, bool ok, DWORD timeoutMs)
{
    HWND button = GetDlgItem(dialog, ok ? IDOK : IDCANCEL);
    if (!button)
        return false;
    // Posted, not sent: a sent click would return only once the button had handled it, outside the
    // reach of timeoutMs.
    PostMessageA(button, BM_CLICK, 0, 0);
    const DWORD start = GetTickCount();
    while (IsWindow(dialog) && IsWindowVisible(dialog)) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(50);
    }
    return true;
}

}  // namespace e2e

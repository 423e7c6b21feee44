#include "tools/e2e/printdialog.h"

#include "tools/e2e/driver.h"

namespace e2e {

HWND WaitForPrintDialog(const Program& prog, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    do {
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

bool ChoosePrinter(HWND dialog, const std::string& name)
{
    HWND list = GetDlgItem(dialog, kPrintDlgPrinterList);
    if (!list)
        return false;
    // CB_GETLBTEXT is packed across processes for a list that keeps its
    // strings, as this one does.
    const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        const LRESULT length = SendMessageA(list, CB_GETLBTEXTLEN, i, 0);
        if (length < 0 || length >= static_cast<LRESULT>(sizeof text))
            continue;
        SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        if (name != text)
            continue;
        SendMessageA(list, CB_SETCURSEL, i, 0);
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
    PostMessageA(button, BM_CLICK, 0, 0);
    const DWORD start = GetTickCount();
    while (IsWindow(dialog) && IsWindowVisible(dialog)) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(50);
    }
    return true;
}

} // namespace e2e

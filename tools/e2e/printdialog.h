#pragma once
// Driving the system's print dialog (comdlg32's "Drucken" / "Print") of
// another process: choosing the printer by its name, the page range, and
// OK or Cancel. The controls are those of the common print dialog
// template: the printer list cmb4, the range buttons rad1 (all) and rad3
// (pages), the page edits edt1 and edt2.
#include <windows.h>

#include <string>
#include <vector>

#include "tools/e2e/driver.h"

namespace e2e {

enum PrintDialogControl {
    kPrintDlgPrinterList = 0x473,  // cmb4
    kPrintDlgAllPages = 0x420,     // rad1
    kPrintDlgPageRange = 0x422,    // rad3
    kPrintDlgFromPage = 0x480,     // edt1
    kPrintDlgToPage = 0x481,       // edt2
};

// The print dialog of the program once it is up with its printer list,
// polled until timeout; null on timeout.
HWND WaitForPrintDialog(const Program& prog, DWORD timeoutMs = kPatienceMs);
// The printers the dialog lists, in their order.
std::vector<std::string> PrinterNames(HWND dialog);
// The printer the dialog shows.
std::string ChosenPrinter(HWND dialog);
// Selects the printer of that name as the user would (the list tells the
// dialog of the change); false when the list has no such printer.
bool ChoosePrinter(HWND dialog, const std::string& name);
// Pages from..to (from 1); false when the dialog offers no page range.
bool ChoosePageRange(HWND dialog, int from, int to);
// OK or Cancel, and waits for the dialog to go; false when it stays.
bool ClosePrintDialog(HWND dialog, bool ok, DWORD timeoutMs = kPatienceMs);

}  // namespace e2e

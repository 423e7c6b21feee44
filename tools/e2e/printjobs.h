#pragma once
// The PDFs cups-pdf writes for the test queues and the findings the
// readers leave beside each (tools/cups-pdf-check.py): one ".check" file a
// job with its page count, page sizes, words and the reader's errors.
#include <windows.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// The queues' output folder as a Wine path; empty without a test printer.
std::string PrintOut();
// The names of the ".check" files there now.
std::set<std::string> PrintChecks();

struct PrintWord {
    int page = 0;
    double x = 0;  // xMin, yMin in points
    double y = 0;
    std::string text;
};

// The box of a page's dark pixels at 300 dpi, on the page as shown.
struct PrintInk {
    int page = 0;
    bool none = true;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A column run of ink in the page's lowest band at 600 dpi (the reader
// looks for them only in jobs whose fonts include the KIX barcode face).
struct PrintBar {
    int page = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // pixels, inclusive
};

struct PrintJob {
    int pages = -1;
    std::vector<std::pair<int, int>> sizes;  // points, rounded
    std::vector<PrintWord> words;
    std::vector<PrintInk> inks;
    std::vector<PrintBar> bars;
    std::string stderrText;
    bool Has(int page, const std::string& word) const;
    bool HasWord(const std::string& word) const;
};

// The findings of the next job not among before, once complete; pages -1
// when none came within the wait.
PrintJob WaitForPrintJob(const std::set<std::string>& before, DWORD timeoutMs = 60000);
// The findings of the first complete job not among before that shows the
// word; pages -1 when none came within the wait. A queue prints its jobs in
// the order they came: once it is there, every job sent before it to the
// same queue is complete as well.
PrintJob WaitForPrintJobWith(const std::set<std::string>& before, const std::string& word,
                             DWORD timeoutMs = 60000);

}  // namespace e2e

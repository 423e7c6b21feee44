/*
 * Finds the findings of a print job by polling a folder of ".check" files. A test takes
 * PrintChecks() before it prints and hands that set to one of the wait functions; names outside
 * the set count as new. Each pass lists the folder again and parses the new files from their start
 * until one is finished and, if a word is given, shows that word. The snapshot must come before
 * the printing, or the job's own file may be passed over as old.
 */
#include "tools/e2e/printjobs.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e {

// Wine maps drive Z: to the Unix root, so "/tmp/out" becomes "Z:/tmp/out".
std::string PrintOut()
{
    const char* out = std::getenv("TABULO_PRINT_OUT");
    return out ? std::string("Z:") + out : std::string();
}

std::set<std::string> PrintChecks()
{
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((PrintOut() + "\\*.check").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        names.insert(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

bool PrintJob::Has(int page, const std::string& word) const
{
    for (const PrintWord& w : words)
        if (w.page == page && w.text == word)
            return true;
    return false;
}

bool PrintJob::HasWord(const std::string& word) const
{
    for (const PrintWord& w : words)
        if (w.text == word)
            return true;
    return false;
}

namespace {

// A check file's findings; false while the reader has not finished it.
bool ReadCheck(const std::string& path, PrintJob& job)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string key;
        s >> key;
        if (key == "pages") {
            s >> job.pages;
        } else if (key == "page") {
            int index;
            double w, h;
            s >> index >> w >> h;
            // Adding 0.5 before the cast rounds to the nearest point: 595.28 x 841.89 becomes 595
            // x 842.
            job.sizes.emplace_back(static_cast<int>(w + 0.5), static_cast<int>(h + 0.5));
        } else if (key == "word") {
            PrintWord word;
            s >> word.page >> word.x >> word.y >> word.text;
            job.words.push_back(word);
        } else if (key == "ink") {
            PrintInk ink;
            // Read as text because this field is either "none" or the number x0.
            std::string first;
            s >> ink.page >> first;
            if (first != "none") {
                ink.none = false;
                ink.x0 = std::atoi(first.c_str());
                s >> ink.y0 >> ink.x1 >> ink.y1;
            }
            job.inks.push_back(ink);
        } else if (key == "bar") {
            PrintBar bar;
            s >> bar.page >> bar.left >> bar.top >> bar.right >> bar.bottom;
            job.bars.push_back(bar);
        } else if (key == "stderr") {
            job.stderrText = line;
        } else if (key == "done") {
            // Only this line marks the file as complete; reaching the end without it returns
            // false, and the caller tries again.
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

PrintJob WaitForCheck(const std::set<std::string>& before, const std::string& word, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        for (const std::string& name : PrintChecks()) {
            if (before.count(name))
                continue;
            // A fresh job for each attempt, since ReadCheck appends and a second reading would
            // double the entries.
            PrintJob job;
            if (ReadCheck(PrintOut() + "\\" + name, job) && (word.empty() || job.HasWord(word)))
                return job;
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (GetTickCount() - start > timeoutMs)
            return PrintJob();
        Sleep(25);
    }
}

}  // namespace

PrintJob WaitForPrintJob(const std::set<std::string>& before, DWORD timeoutMs)
{
    return WaitForCheck(before, std::string(), timeoutMs);
}

PrintJob WaitForPrintJobWith(const std::set<std::string>& before, const std::string& word, DWORD timeoutMs)
{
    return WaitForCheck(before, word, timeoutMs);
}

}  // namespace e2e

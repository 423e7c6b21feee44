#pragma once
// A list view of another process, read and changed through a buffer in
// that process: a pointer in a list view message must point into the
// list's own memory.
#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

class RemoteList {
public:
    RemoteList(HWND list, DWORD pid);
    ~RemoteList();
    RemoteList(const RemoteList&) = delete;
    RemoteList& operator=(const RemoteList&) = delete;

    // False when the buffer could not be made; the reads are empty then.
    bool Ok() const { return m_memory != nullptr; }
    int Count() const;
    // The text of a cell (column 0: the item's own).
    std::string Text(int item, int column);
    // A column's texts, top to bottom.
    std::vector<std::string> Column(int column);
    // Each row's texts of the first columns, each followed by "|".
    std::vector<std::string> Rows(int columns);
    void Select(int item, bool on);
    // The item's rectangle of that kind (LVIR_BOUNDS, ...), client
    // coordinates; empty when it cannot be read.
    RECT ItemRect(int item, int code);

private:
    static const int kSize = 4096;
    static const int kTextAt = 256;
    HWND m_list;
    HANDLE m_process = nullptr;
    char* m_memory = nullptr;
};

}  // namespace e2e

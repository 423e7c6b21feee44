/*
 * Exchanges list view structures with another process through one block allocated there. A call
 * writes its request to the start of the block, sends the message with the block's remote address,
 * and copies the answer back. SendMessage returns only after the list has handled the message, so
 * the block can be reused by the next call, but two threads must not share one object.
 */
#include "tools/e2e/remotelist.h"

#include <commctrl.h>

namespace e2e {

RemoteList::RemoteList(HWND list, DWORD pid) : m_list(list)
{
    // Allocating, writing and reading there each need their own access right. If either step
    // fails, m_memory stays null, which the other methods test.
    m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (m_process)
        m_memory = static_cast<char*>(VirtualAllocEx(m_process, nullptr, kSize, MEM_COMMIT, PAGE_READWRITE));
}

RemoteList::~RemoteList()
{
    // The block is freed first because that needs the process handle; MEM_RELEASE demands size 0.
    if (m_memory)
        VirtualFreeEx(m_process, m_memory, 0, MEM_RELEASE);
    if (m_process)
        CloseHandle(m_process);
}

int RemoteList::Count() const
{
    // No pointer is passed, so this works without the block.
    return static_cast<int>(SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0));
}

std::string RemoteList::Text(int item, int column)
{
    if (!m_memory)
        return std::string();
    LVITEMA it = {};
    it.iSubItem = column;
    // An address in the list's process, not ours: the structure has the first 256 bytes, the text
    // the remaining 3840.
    it.pszText = m_memory + kTextAt;
    it.cchTextMax = kSize - kTextAt;
    WriteProcessMemory(m_process, m_memory, &it, sizeof it, nullptr);
    SendMessageA(m_list, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(m_memory));
    std::vector<char> text(kSize - kTextAt, '\0');
    // One byte less is read, so the last stays zero and ends the string.
    ReadProcessMemory(m_process, m_memory + kTextAt, text.data(), text.size() - 1, nullptr);
    return std::string(text.data());
}

std::vector<std::string> RemoteList::Column(int column)
{
    std::vector<std::string> out;
    for (int i = 0, n = Count(); i < n; ++i)
        out.push_back(Text(i, column));
    return out;
}

std::vector<std::string> RemoteList::Rows(int columns)
{
    std::vector<std::string> out;
    if (!m_memory)
        return out;
    for (int i = 0, n = Count(); i < n; ++i) {
        std::string row;
        for (int column = 0; column < columns; ++column)
            row += Text(i, column) + "|";
        out.push_back(row);
    }
    return out;
}

void RemoteList::Select(int item, bool on)
{
    if (!m_memory)
        return;
    LVITEMA it = {};
    // The mask limits the change to selection; focus and other states stay.
    it.stateMask = LVIS_SELECTED;
    it.state = on ? LVIS_SELECTED : 0;
    WriteProcessMemory(m_process, m_memory, &it, sizeof it, nullptr);
    SendMessageA(m_list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(m_memory));
}

RECT RemoteList::ItemRect(int item, int code)
{
    RECT r = {};
    if (!m_memory)
        return r;
    // The message takes the wanted kind of rectangle in the left field and overwrites it with the
    // result.
    r.left = code;
    WriteProcessMemory(m_process, m_memory, &r, sizeof r, nullptr);
    if (SendMessageA(m_list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(m_memory)))
        ReadProcessMemory(m_process, m_memory, &r, sizeof r, nullptr);
    else
        r = RECT{};
    return r;
}

}  // namespace e2e

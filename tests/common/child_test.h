#pragma once
// Tests between processes on Windows: the test program starts itself again
// as a detached child (its test output stays out of ours) that runs only
// one disabled test, which takes its orders from an environment variable
// and answers with its exit code.

#include <windows.h>

#include <string>
#include <vector>

namespace childtest {

// The child running test ("Suite.DISABLED_Name") with orders in the
// variable ordersVar; its process handle, or null when it did not start.
inline HANDLE Start(const char* test, const char* ordersVar, const std::string& orders)
{
    char exe[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::string command =
        "\"" + std::string(exe) + "\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    SetEnvironmentVariableA(ordersVar, orders.c_str());
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const BOOL started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA(ordersVar, nullptr);
    if (!started)
        return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

// The child's exit code once it ended within timeoutMs, else failed; the
// handle is closed either way.
inline DWORD WaitForExit(HANDLE process, DWORD timeoutMs, DWORD failed)
{
    DWORD code = failed;
    if (WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return code;
}

}  // namespace childtest

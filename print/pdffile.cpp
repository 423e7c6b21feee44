/*
 * Writes the data to a neighbour of the target and swaps it in by renames. WriteAll has to finish
 * and close the temporary file before the old target is moved aside; if the second rename fails,
 * the old file is moved back.
 */
#include "print/pdffile.h"

#include <algorithm>

#include "fw/cstring.h"
#include "fw/osenv.h"
#include "fw/osfile.h"

namespace {

const size_t kBlock = 30000;

DWORD WriteAll(fw::OsFileSystem& fs, const char* path, const std::string& data)
{
    fw::OsOpenMode mode;
    mode.read = false;
    mode.write = true;
    mode.disposition = fw::OsOpenMode::createAlways;
    fw::OsHandle handle = fw::kInvalidOsHandle;
    DWORD error = fs.Open(path, mode, &handle);
    if (error)
        return error;
    for (size_t done = 0; done < data.size() && !error;) {
        const DWORD count = static_cast<DWORD>(std::min(kBlock, data.size() - done));
        DWORD written = 0;
        error = fs.Write(handle, data.data() + done, count, &written);
        // A write that succeeds but takes fewer bytes than asked counts as a full disk, which also
        // ends the loop.
        if (!error && written != count)
            error = fw::kOsErrDiskFull;
        done += written;
    }
    if (!error)
        error = fs.Flush(handle);
    // Closed after a failed write too. The first error is the one reported, but a failing close
    // alone is still a failure.
    const DWORD closeError = fs.Close(handle);
    return error ? error : closeError;
}

}  // namespace

bool WritePdfFileReplacing(const char* path, const std::string& data, DWORD* error)
{
    fw::OsFileSystem& fs = fw::CurrentOsFileSystem();
    const CString temp = CString(path) + ".~tmp";
    const CString old = CString(path) + ".~old";
    DWORD result = WriteAll(fs, temp, data);
    if (!result) {
        if (fw::PathExists(path)) {
            // A file left under this name would stand in the way of the rename.
            fs.Remove(old);
            result = fs.Rename(path, old);
            if (!result) {
                result = fs.Rename(temp, path);
                if (result)
                    fs.Rename(old, path);
                else
                    fs.Remove(old);
            }
        } else {
            result = fs.Rename(temp, path);
        }
    }
    if (result)
        fs.Remove(temp);
    if (error)
        *error = result;
    return result == 0;
}

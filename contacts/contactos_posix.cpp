/*
 * Supplies the native build's services, mostly as fixed answers: dialogs report no OK, processes
 * do not start and registry values are empty. Text copied to the clipboard is kept in the one
 * shared object and lasts as long as the program. Messages and picture files do real work, through
 * ShowMessageText and a plain file copy.
 */
#include <fstream>
#include <sstream>

#include "base/fileerror.h"
#include "contacts/contactos.h"
#include "fw/osenv.h"

namespace {

// The native build has no clipboard of the system; one kept text stands in
// for it, so that a copy can be pasted again.
class CPosixContactOs : public CContactOs {
public:
    CString GetClipboardText() override { return m_strClipboard; }
    BOOL SetClipboardText(const CString& text) override
    {
        m_strClipboard = text;
        return TRUE;
    }
    CString ReadRegistryString(const CString&, const CString&) override { return CString(); }
    BOOL StartProcess(const CString&, const CString&, const CString&) override { return FALSE; }
    INT_PTR ShellExecuteFile(const CString&, const CString&, const CString&, const CString&, int) override
    {
        // Callers count only values above 32 as success, so this reads as a failed start.
        return 2;  // file not found
    }
    int ShowMessage(const CString& text, UINT style) override { return ShowMessageText(text, style); }
    // Copies the picture byte for byte and ignores the size limits, so the target can be larger
    // than asked. SaveScaledPicture is not overridden and ends up here too.
    BOOL SaveThumbnail(const CString& source, const CString& target, int, int) override
    {
        std::ifstream in(fw::NativePath(source).GetString(), std::ios::binary);
        if (!in)
            return FALSE;
        // The source is read completely before the target is opened, because opening truncates the
        // target.
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::ofstream out(fw::NativePath(target).GetString(), std::ios::binary | std::ios::trunc);
        out << bytes.str();
        return out.good() ? TRUE : FALSE;
    }
    BOOL RunContactSheet(CAdress&, ContactSheetValues&, int) override { return FALSE; }
    BOOL RunGroupSheet(int, int*) override { return FALSE; }
    void RunHintDialog(const CMyDWordArray&, int&) override {}
    void RunOfferDialog(ContactOffer) override {}

private:
    CString m_strClipboard;
};

}  // namespace

CContactOs& GetPlatformContactOs()
{
    static CPosixContactOs os;
    return os;
}

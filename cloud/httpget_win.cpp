// The GETs through WinHTTP: TLS 1.2 only for HTTPS (set on the session).

#include <windows.h>
#include <winhttp.h>

#include <string>
#include <vector>

#include "cloud/httpget.h"

namespace {

// Widens byte by byte. The step through unsigned char keeps a byte such as 0xE4 at 0x00E4; a
// signed char would be extended to 0xFFE4.
std::wstring Wide(const CString& text)
{
    std::wstring out;
    for (int i = 0; i < text.GetLength(); ++i) out += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return out;
}

// Closes the handle it holds.
class Handle {
public:
    explicit Handle(HINTERNET h) : m_h(h) {}
    ~Handle() { if (m_h) WinHttpCloseHandle(m_h); }
    // A copy would close the same handle twice.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HINTERNET get() const { return m_h; }
private:
    HINTERNET m_h;
};

}  // namespace

BOOL HttpGetStream(const HttpTarget& target, const CString& path, HttpGetSink& sink, DWORD& status,
                   const std::atomic<int>* cancel)
{
    status = 0;
    // The three handles are destroyed in reverse order on every return: request, then connection,
    // then session.
    Handle session(WinHttpOpen(L"brevanto/1.0", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session.get()) return FALSE;
    if (target.secure) {
        DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
        WinHttpSetOption(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof(protocols));
    }
    Handle connection(WinHttpConnect(session.get(), Wide(target.host).c_str(), target.port, 0));
    if (!connection.get()) return FALSE;
    // The refresh flag asks caches on the way for a new reply. The secure flag is what turns the
    // request into HTTPS; the port alone does not.
    Handle request(WinHttpOpenRequest(connection.get(), L"GET", Wide(target.prefix + path).c_str(), nullptr,
                                      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      WINHTTP_FLAG_REFRESH | (target.secure ? WINHTTP_FLAG_SECURE : 0)));
    if (!request.get()) return FALSE;
    if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request.get(), nullptr)) {
        return FALSE;
    }
    // status stays 0 unless the reply's code can be read.
    DWORD code = 0;
    DWORD size = sizeof(code);
    if (WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &code, &size, WINHTTP_NO_HEADER_INDEX)) {
        status = code;
    }
    // Stays -1 when the reply has no Content-Length, as with a chunked body; the check at the end
    // then has nothing to compare.
    long long announced = -1;
    DWORD length = 0;
    // WinHttpQueryHeaders overwrites size with the length it wrote, so it is set again before the
    // second query.
    size = sizeof(length);
    if (WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &length, &size, WINHTTP_NO_HEADER_INDEX)) {
        announced = length;
    }
    // Called before any data is read, so the sink hears the status even when the body is empty.
    if (!sink.Begin(status, announced)) return FALSE;
    long long received = 0;
    std::vector<char> buffer;
    for (;;) {
        // Asked before each chunk; a call that is waiting for data is not interrupted by it.
        if (cancel && cancel->load()) return FALSE;
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(request.get(), &available)) return FALSE;
        // Zero bytes available means the end of the body.
        if (available == 0) break;
        // Limits one chunk, and with it the buffer, to 1 MB; the rest is offered again in the next
        // round.
        if (available > 1024 * 1024) available = 1024 * 1024;
        buffer.resize(available);
        DWORD read = 0;
        if (!WinHttpReadData(request.get(), buffer.data(), available, &read)) return FALSE;
        if (read == 0) break;
        received += read;
        if (!sink.Write(buffer.data(), read)) return FALSE;
    }
    // A connection closed inside the announced body is a cut transfer.
    return announced < 0 || received == announced;
}

// Does nothing here: WinHTTP checks certificates against the Windows certificate store.
void SetHttpGetTrustedCaFile(const CString&) {}

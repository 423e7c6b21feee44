// The win transport: WinHTTP. The session is restricted to TLS 1.2 (set on
// the session handle; Wine refuses it on a request handle).

#include <windows.h>
#include <winhttp.h>

#include <new>
#include <string>
#include <vector>

#include "cloud/httptransport.h"

namespace {

// Widens byte by byte instead of decoding a code page. The step through unsigned char matters
// where char is signed: byte 0xE9 becomes 0x00E9, while a direct cast would sign-extend it to
// 0xFFE9.
std::wstring Wide(const CString& text)
{
    std::wstring out;
    for (int i = 0; i < text.GetLength(); ++i) out += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return out;
}

// Closes the request handle it holds.
class RequestHandle {
public:
    // A null handle may be passed in: Request tests get() afterwards, and the destructor skips
    // null.
    explicit RequestHandle(HINTERNET h) : m_h(h) {}
    ~RequestHandle()
    {
        if (m_h) WinHttpCloseHandle(m_h);
    }
    // A copy would close the same handle a second time.
    RequestHandle(const RequestHandle&) = delete;
    RequestHandle& operator=(const RequestHandle&) = delete;
    HINTERNET get() const { return m_h; }

private:
    HINTERNET m_h;
};

// Has WinHTTP parse the header into a 32-bit number. False means there was no usable value, for
// example no Content-Length in the reply; the callers treat that as "unknown", not as a failure.
bool QueryNumber(HINTERNET request, DWORD query, DWORD& value)
{
    DWORD size = sizeof(value);
    return WinHttpQueryHeaders(request, query | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX, &value,
                               &size, WINHTTP_NO_HEADER_INDEX) != FALSE;
}

// Reads the last error before anything else can change it. In "return Fail(...)" this happens
// before the local RequestHandle is destroyed, so closing the handle cannot overwrite the code.
bool Fail(int failedStage, int& stage, DWORD& error)
{
    error = GetLastError();
    stage = failedStage;
    return false;
}

// Holds the two long-lived handles, session and connection, while a request handle lives for a
// single Request call. The order is OpenSession, Connect, Request; a new OpenSession or Connect
// first closes what the previous one opened.
class WinHttpTransport : public HttpTransport {
public:
    ~WinHttpTransport() override { CloseSession(); }

    bool OpenSession(const HttpSessionOptions& options, DWORD& error) override
    {
        CloseSession();
        m_session = WinHttpOpen(Wide(options.userAgent).c_str(),
                                options.systemProxy ? WINHTTP_ACCESS_TYPE_DEFAULT_PROXY : WINHTTP_ACCESS_TYPE_NO_PROXY,
                                WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
        if (!m_session) {
            error = GetLastError();
            return false;
        }
        DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
        WinHttpSetOption(m_session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof(protocols));
        // Kept for Request: the choice between HTTP and HTTPS is made per request handle, not by
        // the port given to Connect.
        m_secure = options.secure;
        return true;
    }

    void CloseSession() override
    {
        // The connection was made from the session, so it is closed first.
        Disconnect();
        if (m_session) WinHttpCloseHandle(m_session);
        m_session = nullptr;
    }

    bool Connect(const CString& host, WORD port, DWORD& error) override
    {
        // Without a session this returns false and leaves error as the caller set it.
        if (!m_session) return false;
        Disconnect();
        m_connection = WinHttpConnect(m_session, Wide(host).c_str(), port, 0);
        if (!m_connection) {
            error = GetLastError();
            return false;
        }
        return true;
    }

    void Disconnect() override
    {
        if (m_connection) WinHttpCloseHandle(m_connection);
        m_connection = nullptr;
    }

    // fresh needs nothing here: WinHTTP sends a request once.
    bool Request(const HttpRequest& r, HttpSink& sink, DWORD& status, int& stage, DWORD& error) override
    {
        // The request handle is closed on every return below by its wrapper. The refresh flag asks
        // proxies on the way for a current copy instead of a cached one.
        RequestHandle request(WinHttpOpenRequest(m_connection, Wide(r.method).c_str(), Wide(r.path).c_str(), nullptr,
                                                 WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                 WINHTTP_FLAG_REFRESH | (m_secure ? WINHTTP_FLAG_SECURE : 0)));
        if (!request.get()) return Fail(5, stage, error);
        const DWORD length = r.body ? static_cast<DWORD>(r.body->GetLength()) : 0;
        BOOL sent = FALSE;
        if (r.contentType.IsEmpty()) {
            // The body length is announced here as the total, but the body itself follows through
            // WinHttpWriteData.
            sent = WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
                                      length, 0);
        } else {
            const std::wstring header = Wide("Content-type: " + r.contentType + "\r\n");
            // A header length of -1 lets WinHTTP measure the null-terminated string itself.
            sent = WinHttpSendRequest(request.get(), header.c_str(), static_cast<DWORD>(-1), WINHTTP_NO_REQUEST_DATA, 0,
                                      length, 0);
        }
        if (!sent) return Fail(6, stage, error);
        if (length) {
            DWORD written = 0;
            if (!WinHttpWriteData(request.get(), r.body->GetString(), length, &written) || written != length) {
                return Fail(7, stage, error);
            }
        }
        if (!WinHttpReceiveResponse(request.get(), nullptr)) return Fail(8, stage, error);
        DWORD code = 0;
        if (QueryNumber(request.get(), WINHTTP_QUERY_STATUS_CODE, code)) status = code;
        DWORD length32 = 0;
        // -1 stands for "length not announced" and turns off the completeness test at the end.
        const long long announced =
            QueryNumber(request.get(), WINHTTP_QUERY_CONTENT_LENGTH, length32) ? static_cast<long long>(length32) : -1;
        // The sink sees status and length before any data and can refuse the reply; that is
        // reported like a cancel, as stage 10.
        if (!sink.Begin(status, announced)) {
            stage = 10;
            error = ERROR_WINHTTP_OPERATION_CANCELLED;
            return false;
        }
        long long received = 0;
        std::vector<char> buffer;
        for (;;) {
            // Looked at once per round, so a cancel raised while a WinHTTP call is waiting takes
            // effect after that call returns.
            if (r.cancel && r.cancel->load()) {
                stage = 10;
                error = ERROR_WINHTTP_OPERATION_CANCELLED;
                return false;
            }
            DWORD available = 0;
            if (!WinHttpQueryDataAvailable(request.get(), &available)) {
                // The stage of the request's last step stands.
                error = GetLastError();
                return false;
            }
            if (available == 0) break;
            // Caps one round at 1 MiB. With 3 MiB waiting, the first round takes 1 MiB and the
            // remainder is offered again by the next query, so the buffer stays small for large
            // downloads.
            if (available > 1024 * 1024) available = 1024 * 1024;
            try {
                buffer.resize(available);
            } catch (const std::bad_alloc&) {
                return Fail(9, stage, error);
            }
            DWORD read = 0;
            if (!WinHttpReadData(request.get(), buffer.data(), available, &read)) return Fail(10, stage, error);
            if (read == 0) break;
            // Counts the raw bytes received, whatever the sink does with them, because the total
            // is compared with the announced length.
            received += read;
            if (!sink.Write(buffer.data(), read)) {
                stage = 10;
                error = ERROR_WINHTTP_OPERATION_CANCELLED;
                return false;
            }
        }
        // A connection closed inside the announced body ends the reading
        // without an error: a cut reply must not pass for a whole one.
        if (announced >= 0 && received < announced) {
            // For example, 1000 bytes announced and 700 received ends here, although each read
            // succeeded. The sink has already been given those 700 bytes, so its owner must
            // discard them on failure.
            stage = 10;
            error = ERROR_WINHTTP_CONNECTION_ERROR;
            return false;
        }
        return true;
    }

private:
    HINTERNET m_session = nullptr;
    // Made from m_session and valid only as long as that is open.
    HINTERNET m_connection = nullptr;
    bool m_secure = false;
};

}  // namespace

std::unique_ptr<HttpTransport> CreatePlatformHttpTransport()
{
    return std::unique_ptr<HttpTransport>(new WinHttpTransport);
}

// The path is ignored: WinHTTP checks servers against the certificate store of Windows.
void SetHttpTrustedCaFile(const CString&) {}

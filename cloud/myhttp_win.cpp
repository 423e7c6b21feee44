// The win transport: WinHTTP. The session is restricted to TLS 1.2 (set on
// the session handle; Wine refuses it on a request handle).

#include <windows.h>
#include <winhttp.h>

#include <vector>

#include "cloud/myhttp.h"

namespace {

// Gives each byte the wide character of the same value. Without the unsigned step, bytes from 0x80
// up would be sign-extended where char is signed.
std::wstring Wide(const CString& text) {
    std::wstring out;
    for (int i = 0; i < text.GetLength(); ++i) out += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return out;
}

// Owns a session handle and the connection made from it; both are replaced when opened again and
// closed by the destructor. The request handle is not a member, so Request itself must close it on
// every way out.
class WinHttpTransport : public HttpTransport {
public:
    ~WinHttpTransport() override { CloseSession(); }

    bool OpenSession(const char* userAgent, bool secure, DWORD& error) override {
        CloseSession();
        // Uses the proxy settings configured for WinHTTP on the machine.
        m_session = WinHttpOpen(Wide(userAgent).c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                WINHTTP_NO_PROXY_BYPASS, 0);
        if (!m_session) {
            error = GetLastError();
            return false;
        }
        DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
        WinHttpSetOption(m_session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof(protocols));
        // Decides later, in Request, whether the request handle gets the secure flag; the port
        // plays no part in it.
        m_secure = secure;
        return true;
    }

    void CloseSession() override {
        // Closes the connection before the session it came from.
        Disconnect();
        if (m_session) WinHttpCloseHandle(m_session);
        m_session = nullptr;
    }

    bool Connect(const CString& host, WORD port, DWORD& error) override {
        // A missing session gives false with error left as it was.
        if (!m_session) return false;
        Disconnect();
        m_connection = WinHttpConnect(m_session, Wide(host).c_str(), port, 0);
        if (!m_connection) {
            error = GetLastError();
            return false;
        }
        return true;
    }

    void Disconnect() override {
        if (m_connection) WinHttpCloseHandle(m_connection);
        m_connection = nullptr;
    }

    bool Request(const CString& method, const CString& path, const CString& contentType, const CString& body,
                 bool fresh, DWORD& status, CString& reply, int& stage, DWORD& error) override {
        HINTERNET request = WinHttpOpenRequest(m_connection, Wide(method).c_str(), Wide(path).c_str(), nullptr,
                                               WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                               WINHTTP_FLAG_REFRESH | (m_secure ? WINHTTP_FLAG_SECURE : 0));
        // There is no handle to close yet, hence the nullptr.
        if (!request) return Fail(nullptr, 5, stage, error);
        std::wstring header = Wide("Content-type: " + contentType + "\r\n");
        DWORD length = static_cast<DWORD>(body.GetLength());
        // The -1 makes WinHTTP measure the header string. The total length is announced here,
        // while the body is written separately below.
        if (!WinHttpSendRequest(request, header.c_str(), static_cast<DWORD>(-1), WINHTTP_NO_REQUEST_DATA, 0, length,
                                0)) {
            return Fail(request, 6, stage, error);
        }
        // An empty body skips the write, since the announced length of 0 already completes the
        // request.
        if (length) {
            DWORD written = 0;
            if (!WinHttpWriteData(request, body.GetString(), length, &written) || written != length) {
                return Fail(request, 7, stage, error);
            }
        }
        if (!WinHttpReceiveResponse(request, nullptr)) return Fail(request, 8, stage, error);
        DWORD code = 0;
        DWORD size = sizeof(code);
        // If the status cannot be read, the caller's value stays.
        if (WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                WINHTTP_HEADER_NAME_BY_INDEX, &code, &size, WINHTTP_NO_HEADER_INDEX)) {
            status = code;
        }
        DWORD received = 0;
        for (;;) {
            DWORD available = 0;
            if (!WinHttpQueryDataAvailable(request, &available)) {
                // Read before the handle is closed, because closing may change the last error. The
                // stage is left as the caller passed it.
                error = GetLastError();
                WinHttpCloseHandle(request);
                return false;
            }
            if (available == 0) break;
            std::vector<char> buffer;
            try {
                // One byte more than can be read, all zero, so the data is always terminated for
                // the conversion to CString. With 5 bytes available, buffer[5] stays NUL even
                // after a full read.
                buffer.assign(available + 1, '\0');
            } catch (const std::bad_alloc&) {
                return Fail(request, 9, stage, error);
            }
            DWORD read = 0;
            if (!WinHttpReadData(request, buffer.data(), available, &read)) return Fail(request, 10, stage, error);
            // Takes the text up to the first NUL, while received counts every byte: "ab", NUL,
            // "cd" appends "ab" and adds 5. The length check below depends on the raw count.
            reply += CString(buffer.data());
            received += read;
        }
        // A connection closed inside the announced body ends the reading
        // without an error: a cut reply must not pass for a whole one.
        DWORD announced = 0;
        // The query uses size as input and output, so it has to be set again after the status
        // query.
        size = sizeof(announced);
        // The test applies only if the server announced a length; without one, the end of the data
        // is accepted as the end of the reply. With 1000 announced and 700 received, the request
        // fails, but reply keeps the partial text.
        if (WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                                WINHTTP_HEADER_NAME_BY_INDEX, &announced, &size, WINHTTP_NO_HEADER_INDEX) &&
            received < announced) {
            WinHttpCloseHandle(request);
            stage = 10;
            error = ERROR_WINHTTP_CONNECTION_ERROR;
            return false;
        }
        WinHttpCloseHandle(request);
        return true;
    }

private:
    // Saves the error code before closing the request, as the close could replace it. The request
    // handle must not be used after this call.
    static bool Fail(HINTERNET request, int failedStage, int& stage, DWORD& error) {
        error = GetLastError();
        if (request) WinHttpCloseHandle(request);
        stage = failedStage;
        return false;
    }

    HINTERNET m_session = nullptr;
    HINTERNET m_connection = nullptr;
    bool m_secure = false;
};

}  // namespace

std::unique_ptr<HttpTransport> CreatePlatformHttpTransport() {
    return std::unique_ptr<HttpTransport>(new WinHttpTransport);
}

// Nothing to store: WinHTTP relies on the certificate store of Windows.
void SetHttpTrustedCaFile(const CString&) {}

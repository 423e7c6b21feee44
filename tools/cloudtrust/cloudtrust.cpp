// Trusts the online-store tests' CA inside the test Wine prefix only: puts
// the DER certificate given on the command line into the user ROOT
// store of the prefix, after removing earlier test CAs of the same name.
// With a port, it then fetches https://127.0.0.1:<port>/checkupdate.php
// through WinHTTP, so that a set-up where Wine cannot reach the test server
// fails here, with the WinHTTP error, instead of in every test.
//   cloudtrust.exe <ca.der> [<port>]

#include <windows.h>
#include <wincrypt.h>
#include <winhttp.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const wchar_t kTestCaName[] = L"Tabulon3 Test CA";

bool ReadFileBytes(const char* path, std::vector<BYTE>& bytes)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    BYTE buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return !bytes.empty() && bytes.size() < 65536;
}

HCERTSTORE OpenRoot()
{
    return CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"ROOT");
}

// One GET over HTTPS (TLS 1.2, no proxy); 0 when the server answered 200,
// else the WinHTTP error or the HTTP status.
DWORD Probe(int port)
{
    DWORD result = 0;
    HINTERNET session = WinHttpOpen(L"cloudtrust", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0);
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    if (!session) return GetLastError();
    DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
    WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof(protocols));
    connection = WinHttpConnect(session, L"127.0.0.1", static_cast<INTERNET_PORT>(port), 0);
    if (connection) {
        request = WinHttpOpenRequest(connection, L"GET", L"/checkupdate.php?q=0&lv=0", nullptr, WINHTTP_NO_REFERER,
                                     WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE);
    }
    if (!connection || !request ||
        !WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request, nullptr)) {
        result = GetLastError();
    } else {
        DWORD code = 0;
        DWORD size = sizeof(code);
        WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                            &code, &size, WINHTTP_NO_HEADER_INDEX);
        result = code == 200 ? 0 : code;
    }
    if (request) WinHttpCloseHandle(request);
    if (connection) WinHttpCloseHandle(connection);
    WinHttpCloseHandle(session);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: cloudtrust <ca.der> [<port>]\n");
        return 2;
    }
    std::vector<BYTE> der;
    if (!ReadFileBytes(argv[1], der)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // Removing and adding in one opening of the store loses the add under
    // Wine: the removal is committed and the store closed first.
    HCERTSTORE store = OpenRoot();
    if (!store) {
        std::fprintf(stderr, "cannot open the ROOT store: %lu\n", GetLastError());
        return 1;
    }
    PCCERT_CONTEXT old = nullptr;
    while ((old = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_STR_W, kTestCaName,
                                             nullptr)) != nullptr) {
        CertDeleteCertificateFromStore(old);  // frees the context
    }
    CertControlStore(store, 0, CERT_STORE_CTRL_COMMIT, nullptr);
    CertCloseStore(store, 0);

    store = OpenRoot();
    if (!store) {
        std::fprintf(stderr, "cannot open the ROOT store: %lu\n", GetLastError());
        return 1;
    }
    BOOL added = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()),
                                                  CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    DWORD error = added ? 0 : GetLastError();
    CertCloseStore(store, 0);
    if (!added) {
        std::fprintf(stderr, "cannot add the CA: %lu\n", error);
        return 1;
    }
    if (argc == 3) {
        const int port = std::atoi(argv[2]);
        // The server may still be opening its ports: tried until it answers,
        // for a minute at most (a busy machine is slow to start it).
        DWORD failure = 0;
        const DWORD start = GetTickCount();
        for (;;) {
            failure = Probe(port);
            if (failure == 0 || GetTickCount() - start > 60000) break;
            Sleep(100);
        }
        if (failure != 0) {
            std::fprintf(stderr, "HTTPS request to 127.0.0.1:%d failed: %lu\n", port, failure);
            return 1;
        }
    }
    return 0;
}

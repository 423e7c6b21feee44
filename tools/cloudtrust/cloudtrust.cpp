// Trusts the online-store tests' CA inside the test Wine prefix only: puts
// the DER certificate given on the command line into the user ROOT
// store of the prefix, after removing earlier test CAs of the same name.
//   cloudtrust.exe <ca.der>

#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <vector>

namespace {

const wchar_t kTestCaName[] = L"Tabulon3 Test CA";

bool ReadFileBytes(const char* path, std::vector<BYTE>& bytes) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    BYTE buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return !bytes.empty() && bytes.size() < 65536;
}

HCERTSTORE OpenRoot() {
    return CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"ROOT");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cloudtrust <ca.der>\n");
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
    return 0;
}

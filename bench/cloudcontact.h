#pragma once
// The contact of the online-store benchmark (bench/cloud_bench and its
// process, bench/cloud_process): about 450 bytes of row text, the same rows
// as the mariadb client's statements, and the client's connection to the
// test server.
#include <cstdio>
#include <string>

#include "base/folders.h"
#include "base/md5.h"
#include "cloud/httptransport.h"
#include "cloud/sqlbase.h"
#include "store/storeservices.h"
#include "store/vardata2.h"

namespace cloudbench {

const int kRows = 10000;

struct Fields {
    CString name, first, street, city, phone, mail, note;
    int zip = 0;
};

inline Fields MakeFields(int n)
{
    Fields f;
    f.name.Format("Mustermann-%d", n);
    f.first = "Erika";
    f.street.Format("Hauptstra\xDF"
                    "e %d",
                    n % 300);
    f.city = "Frankfurt am Main";
    f.phone.Format("+49 69 %07d", n);
    f.mail.Format("erika.%d@example.com", n);
    f.note = CString('n', 300 + n % 40);
    f.zip = 10000 + n % 89999;
    return f;
}

class Contact : public CVarData2 {
public:
    Contact() : CVarData2(11, "t3_adressen") {}
    void Exchange(CVarExchange& ex) override
    {
        CVarData2::Exchange(ex);
        ex.ExchangeString("name", m.name, 60);
        ex.ExchangeString("vorname", m.first, 60);
        ex.ExchangeString("strasse", m.street, 80);
        ex.ExchangeString("ort", m.city, 60);
        ex.ExchangeString("telefon", m.phone, 40);
        ex.ExchangeString("email", m.mail, 80);
        ex.ExchangeString("notiz", m.note, 500);  // as wide as a contact's memo
        ex.ExchangeInt("plz", m.zip);
    }
    Fields m;
};

class Hooks : public CSqlClientHooks {
public:
    int MessageBox(const CString& text, const CString&, UINT, int) override
    {
        std::fprintf(stderr, "message: %s\n", text.GetString());
        return 2;
    }
    CString GetLastReplyPath() override { return GetBaseFolder() + "lastreply.txt"; }
    CString GetConnectionFilePath() override { return GetBaseFolder() + "cloudconnection.txt"; }
};

// The record store's online tables talk through the bench's client.
class Store : public IStoreServices {
public:
    explicit Store(CSqlConnection& sql) : m_Sql(sql) {}
    CSqlConnection& GetSqlConnection() override { return m_Sql; }

private:
    CSqlConnection& m_Sql;
};

// The test server's login address and certificate authority, then the
// login of the bench's account.
inline bool Login(CSqlBase& sql, const std::string& port, const std::string& ca, const char* user,
                  const char* password)
{
    SetHttpTrustedCaFile(ca.c_str());
    GetLoginUrl().Format("https://127.0.0.1:%s/sqlphp/sqlphplogin.php", port.c_str());
    return sql.Login(user, GetMD5Hex(password)) != FALSE;
}

}  // namespace cloudbench

// The contact operations' online-store errors reach the user: the
// program's contact services give ShowLastCloudError the client's result
// and text, here after a write the test server refused (the program's store
// services make the client the store's connection).
#include <gtest/gtest.h>

#include <string>

#include "app/appservices.h"
#include "base/md5.h"
#include "cloud/myhttp.h"
#include "cloud/sqlbase.h"
#include "contacts/adressops.h"
#include "tests/cloud/cloud_server.h"
#include "tests/common/scratch_dir.h"
#include "tests/contacts/fake_contactos.h"

namespace {

class FileHooks : public CSqlClientHooks {
public:
    CString GetLastReplyPath() override { return lastReply; }
    CString GetConnectionFilePath() override { return connectionFile; }
    CString lastReply;
    CString connectionFile;
};

// The process's client, logged out and without the services again however
// the test ends.
class CloudErrors : public ::testing::Test {
protected:
    CloudErrors()
    {
        hooks.lastReply = dir.Path("lastreply.txt");
        hooks.connectionFile = dir.Path("cloudconnection.txt");
        sql.Reset();
        sql.SetHooks(&hooks);
    }
    ~CloudErrors() override
    {
        SetContactServices(nullptr);
        SetStoreServices(nullptr);
        sql.Reset();
        sql.SetHooks(nullptr);
    }

    ScratchDir dir;
    FileHooks hooks;
    CSqlBase& sql = GetSqlBase();
};

TEST_F(CloudErrors, RefusedOnlineWriteShowsTheStoresText)
{
    CloudTestServer server;
    std::string why;
    ASSERT_TRUE(server.Load(why)) << why;
    SetHttpTrustedCaFile(server.Value("ca").c_str());
    const std::string user = "app_clouderrors";
    const std::string account = server.Must("create", {{"name", user}, {"password", "geheim"}}, "id");
    GetLoginUrl() = server.LoginUrl();
    ASSERT_TRUE(sql.Login(user.c_str(), GetMD5Hex("geheim"))) << sql.GetResultCode();
    CSqlItemList reply;
    ASSERT_TRUE(sql.Execute("query",
                            "CREATE TABLE IF NOT EXISTS t3_test (`id` int(11) NOT NULL AUTO_INCREMENT,"
                            "`stamp` timestamp NOT NULL DEFAULT '0000-00-00 00:00:00',"
                            "`name` varchar(20) DEFAULT '',PRIMARY KEY (`id`))",
                            reply))
        << sql.GetServerError();

    FakeContactOs os;
    CAppStoreServices store;
    SetStoreServices(&store);
    CAppContactServices services;
    SetContactServices(&services);
    server.Must("fault", {{"account", account}, {"kind", "result"}, {"cmd", "insert"}, {"value", "509"}});
    EXPECT_FALSE(sql.Execute("insert", "INSERT INTO t3_test (name,stamp) VALUES ('x',now())", reply));
    ShowLastCloudError();
    ASSERT_EQ(os.messages.size(), 1u);
    EXPECT_NE(os.messages[0].find("Speicherplatz"), std::string::npos) << os.messages[0];
    EXPECT_EQ(os.styles[0], 0x40u);  // the information icon
    // After a write that went through there is nothing to show.
    ASSERT_TRUE(sql.Execute("insert", "INSERT INTO t3_test (name,stamp) VALUES ('y',now())", reply)) << sql.GetServerError();
    ShowLastCloudError();
    EXPECT_EQ(os.messages.size(), 1u);
}

}  // namespace

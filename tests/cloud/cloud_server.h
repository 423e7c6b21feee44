#pragma once
// The tests' side of the test server (tests/cloud/server): its ports from
// the state file the ctest fixture writes, and the control port.
// The test programs share one server and run at once: each names its
// accounts with prefixes of its own, a reset names the prefix it drops, and
// a pinned clock is one account's.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/syshelpers.h"
#include "cloud/myhttp.h"
#include "fw/stdiofile.h"

class CloudTestServer {
public:
    // FALSE (with the reason) when the fixture did not start the server.
    bool Load(std::string& why)
    {
        const char* state = std::getenv("TABULO_CLOUD_STATE");
        if (!state || !*state) {
            why = "TABULO_CLOUD_STATE is not set (run through ctest: the fixture starts the server)";
            return false;
        }
        CStdioFile file;
        if (!file.Open(state, CFile::modeRead | CFile::typeText)) {
            why = std::string("no state file ") + state;
            return false;
        }
        CString line;
        while (file.ReadString(line)) {
            int eq = line.Find('=');
            if (eq > 0) m_values[line.Left(eq).GetString()] = line.Mid(eq + 1).GetString();
        }
        return Port("port") != 0 && Port("control_port") != 0;
    }
    int Port(const char* name) const
    {
        auto it = m_values.find(name);
        return it == m_values.end() ? 0 : std::atoi(it->second.c_str());
    }
    std::string Value(const char* name) const
    {
        auto it = m_values.find(name);
        return it == m_values.end() ? std::string() : it->second;
    }
    CString Url(const char* portName, const char* path) const
    {
        CString url;
        url.Format("https://127.0.0.1:%d%s", Port(portName), path);
        return url;
    }
    CString LoginUrl() const { return Url("port", "/sqlphp/sqlphplogin.php"); }

    // One control request; the reply's key==value pairs in order.
    std::vector<std::pair<std::string, std::string>> Control(
        const char* verb, const std::vector<std::pair<std::string, std::string>>& values)
    {
        MyHttp http;
        CString body;
        for (const auto& v : values) body += CString((v.first + "==").c_str()) + EscapeString(v.second.c_str()) + "\n";
        CString url;
        url.Format("127.0.0.1:%d/%s", Port("control_port"), verb);
        CString reply;
        std::vector<std::pair<std::string, std::string>> out;
        if (!http.Open(FALSE) || !http.Connect(url) || !http.Request(body, reply)) {
            out.push_back({"ok", "0"});
            out.push_back({"error", "control request failed"});
            return out;
        }
        int start = 0;
        while (start <= reply.GetLength()) {
            int end = reply.Find('\n', start);
            if (end < 0) end = reply.GetLength();
            CString line = reply.Mid(start, end - start);
            int sep = line.Find("==");
            if (sep > 0) out.push_back({line.Left(sep).GetString(), UnescapeString(line.Mid(sep + 2)).GetString()});
            start = end + 1;
        }
        return out;
    }
    // Asserts success; returns the first value of key.
    std::string Must(const char* verb, const std::vector<std::pair<std::string, std::string>>& values,
                     const char* key = "ok")
    {
        auto out = Control(verb, values);
        std::string error;
        bool ok = false;
        std::string found;
        for (const auto& kv : out) {
            if (kv.first == "ok") ok = kv.second == "1";
            if (kv.first == "error") error = kv.second;
            if (kv.first == key && found.empty()) found = kv.second;
        }
        EXPECT_TRUE(ok) << verb << ": " << error;
        return found;
    }
    static std::vector<std::string> All(const std::vector<std::pair<std::string, std::string>>& out,
                                        const char* key)
    {
        std::vector<std::string> values;
        for (const auto& kv : out) {
            if (kv.first == key) values.push_back(kv.second);
        }
        return values;
    }

private:
    std::map<std::string, std::string> m_values;
};

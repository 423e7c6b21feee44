/*
 * Stands in for the network below an HTTP client, so that tests run without sockets. A test queues
 * steps in a FakeLog, hands its address to a FakeTransport and later reads from the same log what
 * the client asked for. The steps are used up in the order they were queued, one for each request.
 * The transport keeps only the pointer, so the log has to outlive it.
 */
#pragma once
// A scripted HttpTransport: each request takes the next step of the script
// (a reply with its status, or a failure at a stage) and is recorded.

#include <deque>
#include <string>
#include <vector>

#include "cloud/httptransport.h"

struct FakeStep {
    DWORD status = 200;
    std::string reply;
    int failStage = 0;  // 0: the request succeeds
    DWORD error = HTTP_ERROR_CONNECTION;
};

struct FakeLog {
    std::vector<std::string> bodies;
    std::vector<std::string> paths;
    std::vector<bool> fresh;
    int sessions = 0;
    int connects = 0;
    std::vector<std::string> hosts;
    std::vector<WORD> ports;
    std::deque<FakeStep> script;
    bool refuseSession = false;
    bool refuseConnect = false;

    void Reply(const std::string& text, DWORD status = 200)
    {
        FakeStep step;
        step.status = status;
        step.reply = text;
        script.push_back(step);
    }
    // The error code stays at the default of FakeStep, HTTP_ERROR_CONNECTION; a test that needs
    // another one has to push its own step.
    void Fail(int stage, DWORD status = 0)
    {
        FakeStep step;
        step.failStage = stage;
        step.status = status;
        script.push_back(step);
    }
};

class FakeTransport : public HttpTransport {
public:
    explicit FakeTransport(FakeLog* log) : m_log(log) {}
    bool OpenSession(const HttpSessionOptions&, DWORD& error) override
    {
        // Attempts are counted before the refusal is looked at, so refused ones are included.
        ++m_log->sessions;
        if (m_log->refuseSession) error = HTTP_ERROR_CONNECTION;
        return !m_log->refuseSession;
    }
    void CloseSession() override {}
    bool Connect(const CString& host, WORD port, DWORD& error) override
    {
        ++m_log->connects;
        m_log->hosts.push_back(host.GetString());
        m_log->ports.push_back(port);
        if (m_log->refuseConnect) error = HTTP_ERROR_CANNOT_CONNECT;
        return !m_log->refuseConnect;
    }
    void Disconnect() override {}
    bool Request(const HttpRequest& request, HttpSink& sink, DWORD& status, int& stage, DWORD& error) override
    {
        // Recorded before the script is consulted, so failed requests appear too. A request
        // without a body is logged as an empty string.
        m_log->bodies.push_back(request.body ? request.body->GetString() : "");
        m_log->paths.push_back(request.path.GetString());
        m_log->fresh.push_back(request.fresh);
        // A request beyond the end of the script fails like a lost server, so one too many shows
        // up as an error.
        if (m_log->script.empty()) {
            stage = 6;
            error = HTTP_ERROR_CANNOT_CONNECT;
            return false;
        }
        FakeStep step = m_log->script.front();
        m_log->script.pop_front();
        status = step.failStage ? step.status : step.status;
        if (step.failStage) {
            stage = step.failStage;
            error = step.error;
            return false;
        }
        // The sink learns the full length first and then gets the reply in one piece. A failing
        // step never reaches it.
        sink.Begin(status, static_cast<long long>(step.reply.size()));
        sink.Write(step.reply.data(), static_cast<DWORD>(step.reply.size()));
        return true;
    }

private:
    FakeLog* m_log;
};

#pragma once
// Base services for a test, installed while the object lives; the services
// installed before (the defaults when there were none) come back afterwards.
// Every message the box would show is kept with its style and the thread
// that showed it, and answered with answer.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/baseservices.h"

class FakeBaseServices : public IBaseServices {
public:
    struct Box {
        std::string text;
        UINT style;
        std::thread::id thread;
    };

    FakeBaseServices() : m_pPrevious(&GetBaseServices()) { SetBaseServices(this); }
    ~FakeBaseServices() override { SetBaseServices(m_pPrevious); }
    FakeBaseServices(const FakeBaseServices&) = delete;
    FakeBaseServices& operator=(const FakeBaseServices&) = delete;

    int ShowMessage(const CString& text, UINT style) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        boxes.push_back({text.GetString(), style, std::this_thread::get_id()});
        return answer;
    }

    std::vector<Box> boxes;
    int answer = 1;

private:
    IBaseServices* m_pPrevious;
    std::mutex m_Lock;
};

// Installs given services (the kit's box, say) while it lives, then the
// ones before.
class ScopedBaseServices {
public:
    explicit ScopedBaseServices(IBaseServices& services) : m_pPrevious(&GetBaseServices())
    {
        SetBaseServices(&services);
    }
    ~ScopedBaseServices() { SetBaseServices(m_pPrevious); }
    ScopedBaseServices(const ScopedBaseServices&) = delete;
    ScopedBaseServices& operator=(const ScopedBaseServices&) = delete;

private:
    IBaseServices* m_pPrevious;
};

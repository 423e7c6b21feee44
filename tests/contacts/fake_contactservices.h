#pragma once
// Contact services for a test, installed while the object lives: each call
// given here answers as set, the others keep the defaults.

#include <functional>

#include "contacts/contactservices.h"

class FakeContactServices : public IContactServices {
public:
    FakeContactServices() { SetContactServices(this); }
    ~FakeContactServices() override { SetContactServices(nullptr); }
    FakeContactServices(const FakeContactServices&) = delete;
    FakeContactServices& operator=(const FakeContactServices&) = delete;

    CString GetKixCode(const CString& street, const CString& city) override
    {
        return kix ? kix(street, city) : CString();
    }
    CPhotoFolder* GetPhotoFolder() override { return photos; }
    void RunHintDialog(const CMyDWordArray& ids, int& stopShowing) override
    {
        if (hint)
            hint(ids, stopShowing);
    }
    void RunOfferDialog(ContactOffer shown) override
    {
        if (offer)
            offer(shown);
    }

    std::function<CString(const CString&, const CString&)> kix;
    CPhotoFolder* photos = nullptr;
    std::function<void(const CMyDWordArray&, int&)> hint;
    std::function<void(ContactOffer)> offer;
};

// Installs given services (the program's own, say) while it lives.
class ScopedContactServices {
public:
    explicit ScopedContactServices(IContactServices& services) { SetContactServices(&services); }
    ~ScopedContactServices() { SetContactServices(nullptr); }
    ScopedContactServices(const ScopedContactServices&) = delete;
    ScopedContactServices& operator=(const ScopedContactServices&) = delete;
};

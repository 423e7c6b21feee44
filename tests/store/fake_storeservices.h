#pragma once
// Store services for a test, installed while the object lives (the ones
// installed before come back afterwards): the online connection and the
// settings file as set, the defaults otherwise.

#include "fw/cstring.h"
#include "store/sqltable.h"
#include "store/storeservices.h"

class FakeStoreServices : public IStoreServices {
public:
    FakeStoreServices() : m_pPrevious(&GetStoreServices()) { SetStoreServices(this); }
    ~FakeStoreServices() override { SetStoreServices(m_pPrevious); }
    FakeStoreServices(const FakeStoreServices&) = delete;
    FakeStoreServices& operator=(const FakeStoreServices&) = delete;

    CSqlConnection& GetSqlConnection() override
    {
        return connection ? *connection : IStoreServices::GetSqlConnection();
    }
    CString GetOptionIniPath() override
    {
        return iniPath.IsEmpty() ? IStoreServices::GetOptionIniPath() : iniPath;
    }

    CSqlConnection* connection = nullptr;  // null: never logged in
    CString iniPath;

private:
    IStoreServices* m_pPrevious;
};

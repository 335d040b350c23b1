// A test of the application's client against the test back office: a fresh local store, and the
// back office reset with the client pointed at it (2 s time-outs), nobody signed in. Keep one per
// test class; call setUp() in init() and tearDown() in cleanup().
#pragma once

#include "tests/support/backoffice_fixture.h"
#include "tests/support/temp_store.h"

#include <memory>

class ClientFixture {
public:
    void setUp();
    void tearDown();

    BackofficeFixture& bo() { return bo_; }

private:
    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;
};

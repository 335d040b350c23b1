// A test of signed-in screens: a fresh local store, the test back office with the application's
// client pointed at it, and a registered session service whose restarts and sign-outs are only
// counted. Keep one per test class; call setUp() in init() and tearDown() in cleanup().
#pragma once

#include "core/utils/json.h"
#include "tests/support/client_fixture.h"

#include <QString>

#include <optional>

class SessionService;

class SignedInFixture {
public:
    void setUp();
    void tearDown();

    // Signs the seed account of `role` in without a sign-in request and loads its profile;
    // `permissions`, when given, then replaces the profile's permissions. False when the profile
    // could not be loaded.
    bool signIn(const QString& role, std::optional<Json> permissions = std::nullopt);

    BackofficeFixture& bo() { return client_.bo(); }
    SessionService* session() const { return session_; }
    int restarts() const { return restarts_; }
    int signOuts() const { return signOuts_; }

private:
    ClientFixture client_;
    SessionService* session_ = nullptr;
    int restarts_ = 0;
    int signOuts_ = 0;
};

/*
 * Frames each test with a fresh store and back office.
 */
#include "tests/support/client_fixture.h"

void ClientFixture::setUp()
{
    store_ = std::make_unique<TempStore>();
    bo_.reset();
    bo_.pointClient();
}

void ClientFixture::tearDown()
{
    store_.reset();
}

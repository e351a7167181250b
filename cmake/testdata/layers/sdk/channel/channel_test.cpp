// A test of a lower SDK folder may use the whole SDK.
#include "sdk/testing/sdk_test_fixture.h"
#include "sdk/facade/kestro_sdk.h"

// The services sit under the facade: reaching up to it is refused.
#include "sdk/facade/kestro_sdk.h"
#include "sdk/core/zjson.h"

// A fixture for the layer check: gameplay reaching into its sibling.
#include "frontend/menu/main_menu.h"
#include "flow/progress/pref_keys.h"

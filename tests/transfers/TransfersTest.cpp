#include "support/SettingsTest.h"

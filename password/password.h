// Password protection: what its parts share, and the stored form of the
// password.
#pragma once

#include "password/scramble.h"
#include "settings/settings.h"

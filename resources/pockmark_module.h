// The module that pockmark-rc builds from pockmark.rc and pockmark.def: its
// resources in their binary forms, and the module itself with its exports.
#pragma once

#include "win31.h"

#include <cstddef>

struct PLATFORMRESOURCE;

extern const PLATFORMRESOURCE PockmarkResources[];
extern const std::size_t PockmarkResourceCount;
extern const PLATFORMMODULE PockmarkModule;

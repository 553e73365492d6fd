#pragma once
// Forsel names the shared force arrays in its own namespace.

#include "engines/common/ForceArrays.h"

namespace forsel {

using engine::CopyLoadCase;
using engine::ForceArray;
using engine::ForceKind;
using engine::ForceKindName;
using engine::GirderForces;
using engine::kForceKinds;
using engine::kForceSections;
using engine::kLoadCaseRows;
namespace row = engine::row;

}  // namespace forsel

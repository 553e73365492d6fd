#pragma once
// Forwards to the test-support library's ProjectFixture for the test files of other folders
// that still name it here; new code includes main/testsupport/ProjectFixture.h.
#include "main/testsupport/ProjectFixture.h"

// Test support for the widgets: key codes scripted as the keys or mouse actions that produce
// them, and the fixtures that start each test on a fresh machine.
#pragma once

#include "test_support/code_script.h"
#include "test_support/headless_fixture.h"

// Fixtures: a fresh machine for each test, without and with a mouse.
class WidgetTest : public HeadlessScreenTest {};
class WidgetMouseTest : public HeadlessMouseTest {};

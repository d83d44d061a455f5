#!/bin/sh
# Makes the pictures of the solver's aids in docs/ from a configured build (default: build/):
# the window tests draw them (tests/window/aids_screenshot_test.cpp, which checks each screen
# before it saves it), and this copies them into docs/.
set -eu
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
cmake --build "$build" -j4 --target test_window
"$build"/test_window --gtest_filter='AidsScreenshotTest.*'
for picture in window-aids.png terminal-aids.png; do
  cp "$build/$picture" "$here/docs/$picture"
done

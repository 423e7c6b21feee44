#pragma once
// DPI scaling. Both factors come from the screen's vertical logical DPI
// (LOGPIXELSY / 96), read once per run: font point sizes are reduced on
// large-DPI screens (factor clamped to 1.0-1.5), pixel sizes enlarged
// (factor clamped to 1.0-2.0, applied only above 1.25).

#include "fw/platform.h"

// size / factor rounded, at least minimum. Sizes in tenths of a point.
int ReduceFontSizeForDpi(int size, int minimum);
// size unchanged unless the kit switched the reduction on (theme style
// entry 10); then as ReduceFontSizeForDpi with minimum 8.
int ReduceFontSizeForDpiIfSet(int size);
void SetFontSizeReductionSwitch(BOOL on);
// Each value times the factor (truncated, never below the value) when the
// factor is above 1.25, else unchanged.
SIZE ScaleSizeForDpi(int cx, int cy);

// The same rules for a given LOGPIXELSY.
int ReduceFontSizeAt(int size, int minimum, int logPixelsY);
SIZE ScaleSizeAt(int cx, int cy, int logPixelsY);

// The screen's LOGPIXELSY as cached for the run (96 natively).
int GetScreenLogPixelsY();
// Makes the next call read the screen again; a positive value stands in for
// the screen instead. Only for tests.
void ResetScreenDpiForTest(int logPixelsY = 0);

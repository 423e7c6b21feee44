#pragma once
// The screen's LOGPIXELSY, or 0 when there is no screen.
int ReadScreenLogPixelsY();

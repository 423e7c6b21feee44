#pragma once
// GDI helpers of the owner-drawn controls (win build only).

#include "fw/platform.h"

#ifdef _WIN32
#include "fw/gdi.h"
#endif

#ifdef _WIN32
// Replaces target's bitmap (deleted) by a bitmap compatible with dc of
// source's size holding a copy of it. FALSE when source is no bitmap or the
// copy cannot be made (target then holds none).
BOOL CopyBitmap(HDC dc, HBITMAP source, CBitmap* target);
// Vertical two-colour gradient over left, top .. right, bottom (see
// GetGradientLineColor in base/syshelpers.h), drawn through a memory bitmap
// and copied in one BitBlt. An empty rectangle draws nothing.
void FillGradientRect(HDC dc, COLORREF topColor, COLORREF bottomColor, int left, int top, int right, int bottom);
#endif

// Times the home canvas's paints while a tile is dragged: 100 contact tiles
// with photos on a 1280 x 900 canvas, one paint per mouse step as the
// canvas does it (WM_PAINT of what the step invalidated, DrawItem, the
// copy to the window). Prints the mean and the slowest paint, with the photo
// cache (drag steps redraw what changed), with every paint whole, and with
// the cache emptied before every paint (each photo decoded again, as a
// canvas without the cache would do).
#include <windows.h>

#include <cstdio>

#include "app/homectrl.h"
#include "app/uniapp.h"
#include "base/folders.h"
#include "fw/image.h"

namespace {

const int kTiles = 100;
const int kSteps = 60;

bool WritePhotos(const CString& folder)
{
    ::CreateDirectoryA(folder, nullptr);
    for (int i = 0; i < kTiles; ++i) {
        CString name;
        name.Format("%s\\foto%03d.jpg", folder.GetString(), i);
        // Pixel by pixel under Wine takes seconds a photo: made once.
        if (::GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES)
            continue;
        CImage image;
        if (!image.Create(240, 320, 24))
            return false;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x)
                image.SetPixel(x, y, RGB((x * 3 + i * 7) & 255, (y + i * 11) & 255, (x ^ y) & 255));
        if (FAILED(image.Save(name)))
            return false;
    }
    return true;
}

struct Timing {
    double mean = 0;
    double worst = 0;
    int worstStep = -1;
};

// A paint as the window gets it: what the last mouse step invalidated,
// painted through WM_PAINT and the canvas's DrawItem.
void PaintWindow(CHomeCtrl& canvas)
{
    canvas.UpdateWindow();
}

// Lets the window system finish with the whole first paint (Wine copies a
// window's new pixels to the display a moment later), as it has long done
// when a user starts to drag.
void Settle()
{
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (::GetTickCount() - start < 500) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
}

Timing TimeDrag(CHomeCtrl& canvas, bool cached)
{
    LARGE_INTEGER frequency, start, end;
    ::QueryPerformanceFrequency(&frequency);
    Timing t;
    canvas.OnLButtonDown(0, CPoint(40, 40));
    canvas.Invalidate(FALSE);
    PaintWindow(canvas);  // the first paint fills the caches
    Settle();
    for (int step = 0; step < kSteps; ++step) {
        if (!cached)
            canvas.ClearPhotoCache();
        canvas.OnMouseMove(0, CPoint(40 + step * 9, 40 + step * 7));
        ::QueryPerformanceCounter(&start);
        PaintWindow(canvas);
        ::QueryPerformanceCounter(&end);
        const double ms = (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart;
        t.mean += ms;
        if (ms > t.worst) {
            t.worst = ms;
            t.worstStep = step;
        }
    }
    canvas.OnLButtonUp(0, CPoint(40, 40));
    t.mean /= kSteps;
    return t;
}

}  // namespace

int main()
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    CString root = CString(temp) + "tabulo_homepaint";
    ::CreateDirectoryA(root, nullptr);
    ::SetCurrentDirectoryA(root);
    if (!WritePhotos(root + "\\bilder")) {
        std::printf("could not write the photos\n");
        return 1;
    }
    CUniApp app;
    CWnd parent;
    RECT frame = {0, 0, 1280, 900};
    if (!parent.CreateEx(0, nullptr, "homepaint", WS_POPUP | WS_VISIBLE, frame, nullptr, 0))
        return 1;
    CHomeCtrl canvas;
    if (!canvas.Create("", BS_OWNERDRAW | WS_VISIBLE, frame, &parent, 1197))
        return 1;
    canvas.SetBackground(251, CString(), 0xFFFFFF);
    for (int i = 0; i < kTiles; ++i) {
        CTileItem tile;
        tile.isContact = 1;
        tile.recordId = (DWORD)(i + 1);
        tile.text.Format("Firma %d\nVorname Nachname", i);
        tile.pictureFile.Format("foto%03d.jpg", i);
        tile.column = i % 11;
        tile.row = i / 11;
        canvas.m_Tiles.Add(tile);
    }
    const Timing cached = TimeDrag(canvas, true);
    const int partPaints = canvas.m_nPartPaints;
    canvas.m_bPaintDragSteps = false;
    const Timing whole = TimeDrag(canvas, true);
    const Timing uncached = TimeDrag(canvas, false);
    std::printf("home repaint during a drag, %d photo tiles, %d paints (target: under 30 ms)\n", kTiles, kSteps);
    std::printf("  with the photo cache:   mean %6.2f ms, slowest %6.2f ms at step %d (%d drag steps)\n",
                cached.mean, cached.worst, cached.worstStep, partPaints);
    std::printf("  every paint whole:      mean %6.2f ms, slowest %6.2f ms\n", whole.mean, whole.worst);
    std::printf("  photos decoded per paint: mean %6.2f ms, slowest %6.2f ms\n", uncached.mean, uncached.worst);
    canvas.DestroyWindow();
    parent.DestroyWindow();
    return cached.worst < 30.0 ? 0 : 2;
}

#include "screenshot.h"

#include "files.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"  // stb's own tables
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tarnwick::play {
namespace {

constexpr int kMargin = 24;

constexpr char kMenuWindowClass[] = "#32768";
constexpr char kTooltipClass[] = "tooltips_class32";  // an item's help shown beside it (Tarnwick with extras)

BOOL CALLBACK addShownMenu(HWND window, LPARAM area) {
    char className[32] = {};
    RECT rect;
    if (IsWindowVisible(window) && GetClassNameA(window, className, sizeof className) &&
        (std::strcmp(className, kMenuWindowClass) == 0 || std::strcmp(className, kTooltipClass) == 0) &&
        GetWindowRect(window, &rect)) {
        RECT& united = *reinterpret_cast<RECT*>(area);
        UnionRect(&united, &united, &rect);
    }
    return TRUE;
}

// The menus on the screen (and the tooltips beside them) with a margin of the main window around them, and the window's
// top-left corner, which shows whose menus they are (its title and menu bar); the main window when no menu is shown.
// Kept on the screen.
RECT shownArea(HWND mainWindow) {
    RECT window{};
    GetWindowRect(mainWindow, &window);
    RECT menus{};
    EnumThreadWindows(GetCurrentThreadId(), addShownMenu, reinterpret_cast<LPARAM>(&menus));
    RECT area = window;
    if (!IsRectEmpty(&menus)) {
        RECT margin = menus;
        InflateRect(&margin, kMargin, kMargin);
        IntersectRect(&margin, &margin, &window);  // the window around the menus, not the desktop beside it
        const RECT corner{window.left, window.top, window.left + 1, window.top + 1};
        UnionRect(&area, &menus, &margin);
        UnionRect(&area, &area, &corner);
    }
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    RECT screen{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    IntersectRect(&area, &area, &screen);
    return area;
}

// The area's pixels as rows of red, green and blue bytes, top row first.
bool capture(const RECT& area, std::vector<uint8_t>& rgb) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    // Four bytes a pixel leave no padding at the row ends, so the copy below can treat the picture
    // as one run of pixels.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP pixels = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (pixels) {
        HGDIOBJ previous = SelectObject(memory, pixels);
        // CAPTUREBLT takes in layered windows lying over the area too.
        copied = BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY | CAPTUREBLT) != 0;
        // GDI may batch its drawing; the bits must not be read before it is finished.
        GdiFlush();
        if (copied) {
            const auto* bgrx = static_cast<const uint8_t*>(bits);
            rgb.resize(static_cast<size_t>(width) * height * 3);
            for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
                // The bitmap stores blue, green, red and an unused byte: 10 20 30 00 becomes 30 20
                // 10.
                rgb[i * 3] = bgrx[i * 4 + 2];
                rgb[i * 3 + 1] = bgrx[i * 4 + 1];
                rgb[i * 3 + 2] = bgrx[i * 4];
            }
        }
        // A bitmap cannot be deleted while it is selected. Deleting it also frees `bits`, so the
        // pixels are copied out before this.
        SelectObject(memory, previous);
        DeleteObject(pixels);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return copied;
}

}  // namespace

std::string writeScreenshot(HWND mainWindow, const std::string& pngFile) {
    const RECT area = shownArea(mainWindow);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) {
        return "nothing of the main window is on the screen";
    }
    std::vector<uint8_t> rgb;
    if (!capture(area, rgb)) {
        return "cannot read the screen (error " + std::to_string(GetLastError()) + ")";
    }
    std::string png;
    // The encoder may hand over its output in several pieces, hence appending.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3)) {
        return "cannot make the PNG picture of " + pngFile;
    }
    return writeFile(pngFile, png);
}

}  // namespace tarnwick::play

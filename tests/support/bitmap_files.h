// Files that tests load as bitmaps: small 24-bit BMPs written by the test itself, and paths that
// name no loadable bitmap (a missing file, an empty path, a directory, a file that is not a
// bitmap). Everything lives in a folder of its own under the temporary folder, removed at the end.
#pragma once

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tarnwick::test {

class BitmapFiles {
  public:
    explicit BitmapFiles(const std::string& folderName) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + folderName + "-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder_.c_str(), nullptr);
        notABitmap_ = write("not-a-bitmap.bmp", "This is a text file, not a bitmap.\r\n");
    }
    ~BitmapFiles() {
        for (const std::string& file : files_) {
            DeleteFileA(file.c_str());
        }
        RemoveDirectoryA(folder_.c_str());
    }
    BitmapFiles(const BitmapFiles&) = delete;
    BitmapFiles& operator=(const BitmapFiles&) = delete;

    // A 24-bit bitmap of `width` x `height` pixels of one colour (0xBBGGRR), with the first pixel
    // (the top left one) in `firstPixel`.
    std::string bmp(const std::string& name, int width, int height, uint32_t colour, uint32_t firstPixel) {
        const int rowBytes = (width * 3 + 3) & ~3;
        const uint32_t pixelBytes = static_cast<uint32_t>(rowBytes * height);
        std::string data(14 + 40, '\0');
        auto put16 = [&data](size_t at, uint16_t v) { data[at] = char(v & 0xFF), data[at + 1] = char(v >> 8); };
        auto put32 = [&](size_t at, uint32_t v) {
            put16(at, static_cast<uint16_t>(v & 0xFFFF));
            put16(at + 2, static_cast<uint16_t>(v >> 16));
        };
        data[0] = 'B', data[1] = 'M';
        put32(2, 14 + 40 + pixelBytes);
        put32(10, 14 + 40);
        put32(14, 40);
        put32(18, static_cast<uint32_t>(width));
        put32(22, static_cast<uint32_t>(height));  // bottom-up: the last row stored is the top one
        put16(26, 1);
        put16(28, 24);
        put32(34, pixelBytes);
        for (int y = 0; y < height; ++y) {
            std::string row(static_cast<size_t>(rowBytes), '\0');
            for (int x = 0; x < width; ++x) {
                const uint32_t c = (x == 0 && y == height - 1) ? firstPixel : colour;
                row[x * 3] = char(c >> 16 & 0xFF);  // blue
                row[x * 3 + 1] = char(c >> 8 & 0xFF);
                row[x * 3 + 2] = char(c & 0xFF);
            }
            data += row;
        }
        return write(name, data);
    }
    std::string bmp(const std::string& name) { return bmp(name, 4, 4, 0x0000FF, 0x00FF00); }

    const std::string& folder() const { return folder_; }
    std::string missing() const { return folder_ + "\\missing.bmp"; }
    const std::string& notABitmap() const { return notABitmap_; }

    struct BadPath {
        const char* row;
        std::string path;
    };
    // Paths that LoadImageA cannot load as a bitmap.
    // The code reported for a load that failed leaving `left`: its own, or 11 (ERROR_BAD_FORMAT)
    // when it left none, as Wine's LoadImageA does for a file that is not a bitmap.
    static int32_t reportedForLoad(DWORD left) { return left ? static_cast<int32_t>(left) : ERROR_BAD_FORMAT; }

    std::vector<BadPath> badPaths() const {
        return {{"missing file", missing()}, {"empty path", ""}, {"directory", folder_}, {"not a bitmap", notABitmap_}};
    }

  private:
    std::string write(const std::string& name, const std::string& data) {
        const std::string path = folder_ + "\\" + name;
        std::ofstream(path, std::ios::binary) << data;
        files_.push_back(path);
        return path;
    }

    std::string folder_;
    std::string notABitmap_;
    std::vector<std::string> files_;
};

}  // namespace tarnwick::test

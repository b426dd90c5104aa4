// An .ico file's images, and the icon group resource (GRPICONDIR) that
// lists them for a program: the same 6-byte header as the file's, then one
// 14-byte entry per image that names its RT_ICON resource instead of giving
// its offset in the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writer/archive_writer.h"

struct IconImage {
    uint8_t width = 0;  // 0 means 256
    uint8_t height = 0; // 0 means 256
    uint8_t colorCount = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    Bytes data; // a BITMAPINFOHEADER with its pixels and mask, or a PNG file
};

// False with a reason for a file that is no icon file, holds no image, has
// its directory or an image cut short, or an image that is neither a bitmap
// nor a PNG of at most 256x256 pixels.
bool ReadIconFile(const Bytes& file, std::vector<IconImage>& images, std::string& error);

// The group resource for the images, which are stored as RT_ICON resources
// with the given ids (one per image).
Bytes BuildIconGroup(const std::vector<IconImage>& images, const std::vector<uint16_t>& ids);

// The RT_ICON ids that a group resource names; false when it is cut short.
bool IconGroupIds(const Bytes& group, std::vector<uint16_t>& ids);

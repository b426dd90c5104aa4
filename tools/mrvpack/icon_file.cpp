/*
 * Reads a .ico file into its images and builds the icon group directory that refers to them by
 * resource id. ReadIconFile checks the 6-byte header and bounds-checks each 16-byte directory
 * entry and its data. It takes each image's real size from the PNG IHDR or bitmap header and
 * corrects the entry from it. BuildIconGroup writes the same header, followed by 14-byte entries
 * that end in a 16-bit id instead of a file offset. IconGroupIds reads those ids back out of an
 * existing group.
 */
#include "tools/mrvpack/icon_file.h"

#include <cstring>

#include "tools/mrvpack/byte_fields.h"

namespace {

// The group entry is the file entry with its 32-bit offset replaced by a 16-bit id, hence 16
// against 14 bytes.
const size_t kHeaderSize = 6;
const size_t kFileEntrySize = 16;
const size_t kGroupEntrySize = 14;
const uint32_t kMaxSide = 256;
const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t Get32BigEndian(const Bytes& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
           bytes[at + 3];
}

// The image's size in pixels from its own header, and the planes and bits
// per pixel that the directory may leave 0.
bool ImageHeader(const IconImage& image, uint32_t& width, uint32_t& height, uint16_t& planes,
                 uint16_t& bitCount, std::string& problem)
{
    const Bytes& data = image.data;
    if (data.size() >= sizeof kPngSignature &&
        memcmp(data.data(), kPngSignature, sizeof kPngSignature) == 0) {
        // The first chunk is IHDR: width and height, big-endian.
        if (data.size() < 8 + 8 + 8 || memcmp(&data[12], "IHDR", 4) != 0) {
            problem = "is a PNG without its header";
            return false;
        }
        // After the 8-byte signature come the chunk's 4-byte length and its type at 12, then width
        // at 16 and height at 20. That is why 24 bytes are required.
        width = Get32BigEndian(data, 16);
        height = Get32BigEndian(data, 20);
        planes = 1;
        bitCount = 32;
        return true;
    }
    // A BITMAPINFOHEADER (or a larger version of it); its height counts the
    // colour rows and the mask rows.
    if (data.size() < 40 || Get32(data, 0) < 40 || Get32(data, 0) > data.size()) {
        // The header's first field is its own size; it must be at least 40 and must fit inside the
        // image data.
        problem = "is neither a bitmap nor a PNG";
        return false;
    }
    width = Get32(data, 4);
    int32_t rows = static_cast<int32_t>(Get32(data, 8));
    // Example: a 32x32 bitmap stores a height of 64 (32 colour rows and 32 mask rows), which gives
    // 32. A negative height is taken by its magnitude.
    height = static_cast<uint32_t>(rows < 0 ? -static_cast<int64_t>(rows) : rows) / 2;
    planes = Get16(data, 12);
    bitCount = Get16(data, 14);
    return true;
}

} // namespace

bool ReadIconFile(const Bytes& file, std::vector<IconImage>& images, std::string& error)
{
    images.clear();
    if (file.size() < kHeaderSize || Get16(file, 0) != 0 || Get16(file, 2) != 1) {
        // Type 2 in the same header marks a cursor file, which gets its own message.
        error = file.size() >= kHeaderSize && Get16(file, 0) == 0 && Get16(file, 2) == 2
                    ? "is a cursor file, not an icon file"
                    : "is not an icon file (.ico)";
        return false;
    }
    const size_t count = Get16(file, 4);
    if (count == 0) {
        error = "holds no image";
        return false;
    }
    // count is at most 65535, so count * 16 cannot overflow. Inside checks that the whole
    // directory fits after the header.
    if (!Inside(file.size(), kHeaderSize, count * kFileEntrySize)) {
        error = "is cut short: its directory lists " + std::to_string(count) +
                " images but the file ends inside it";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = kHeaderSize + i * kFileEntrySize;
        const std::string which = "image " + std::to_string(i + 1);
        const uint32_t size = Get32(file, entry + 8);
        const uint32_t offset = Get32(file, entry + 12);
        // Inside never adds the offset and the size, so a huge offset cannot wrap past the check.
        // An image of zero bytes is refused too.
        if (size == 0 || !Inside(file.size(), offset, size)) {
            error = "is cut short: " + which + " (" + std::to_string(size) + " bytes at offset " +
                    std::to_string(offset) + ") lies past the end of the file";
            return false;
        }
        IconImage image;
        // The directory's fields are only a start; the fields below are corrected from the image's
        // own header.
        image.width = file[entry];
        image.height = file[entry + 1];
        image.colorCount = file[entry + 2];
        image.planes = Get16(file, entry + 4);
        image.bitCount = Get16(file, entry + 6);
        image.data.assign(file.begin() + offset, file.begin() + offset + size);
        uint32_t width = 0, height = 0;
        uint16_t planes = 0, bitCount = 0;
        std::string problem;
        if (!ImageHeader(image, width, height, planes, bitCount, problem)) {
            error = "is not usable: " + which + " " + problem;
            return false;
        }
        if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
            error = "is not usable: " + which + " is " + std::to_string(width) + "x" +
                    std::to_string(height) + " pixels; an icon image has 1 to 256 pixels a side";
            return false;
        }
        // Windows picks the image to show by the group's sizes and depths.
        image.width = static_cast<uint8_t>(width & 0xFF);
        // A 256-pixel side becomes 0 in the one-byte field, since 256 & 0xFF is 0. That is how the
        // field writes 256.
        image.height = static_cast<uint8_t>(height & 0xFF);
        // Non-zero directory values are kept. Zero values take the header's, such as a PNG's 1
        // plane and 32 bits.
        if (image.planes == 0)
            image.planes = planes;
        if (image.bitCount == 0)
            image.bitCount = bitCount;
        images.push_back(image);
    }
    return true;
}

Bytes BuildIconGroup(const std::vector<IconImage>& images, const std::vector<uint16_t>& ids)
{
    Bytes out;
    // The group header repeats the file header: reserved 0, type 1, then the image count.
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, static_cast<uint16_t>(images.size()));
    for (size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        out.push_back(image.width);
        out.push_back(image.height);
        out.push_back(image.colorCount);
        // This is each entry's reserved byte.
        out.push_back(0);
        PutU16(out, image.planes);
        PutU16(out, image.bitCount);
        PutU32(out, static_cast<uint32_t>(image.data.size()));
        // ids[i] is read for each image, so `ids` needs one id per image.
        PutU16(out, ids[i]);
    }
    return out;
}

bool IconGroupIds(const Bytes& group, std::vector<uint16_t>& ids)
{
    ids.clear();
    // A group shorter than its header, or whose entries run past its end, gives false with `ids`
    // left empty.
    if (group.size() < kHeaderSize)
        return false;
    const size_t count = Get16(group, 4);
    if (!Inside(group.size(), kHeaderSize, count * kGroupEntrySize))
        return false;
    for (size_t i = 0; i < count; ++i)
        ids.push_back(Get16(group, kHeaderSize + i * kGroupEntrySize + 12));
    return true;
}

// Reads back, through the Windows API itself, what mrvpack --icon and
// --version-info put into a self-extracting program: the version strings
// and numbers with GetFileVersionInfoA/VerQueryValueA, the program's icon
// with LoadImageA from the program loaded as a data file and with
// ExtractIconExA (its size and the colour of its middle pixel), and the
// header checksum with ImageHlp's MapFileAndCheckSumA.
//
// usage: resource_probe FILE CHECK...
//   string:KEY=VALUE          the string KEY of the first translation is VALUE
//   fixed:FILEVERSION:PRODUCTVERSION   the fixed numbers, as a.b.c.d
//   icon:SIDE:RRGGBB          the first icon group gives a SIDE-pixel icon of that colour
//   shell:RRGGBB              ExtractIconExA's large icon has that colour
//   checksum:set|zero         the header checksum is what ImageHlp computes / is 0
// Prints one line per check and "PASS (probe)" when all hold.
#include <windows.h>

#include <imagehlp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Check counts failures here, and main returns 1 if any check failed.
int failures = 0;

void Check(bool ok, const std::string& what)
{
    printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    if (!ok)
        ++failures;
}

// The middle pixel of an icon's colour bitmap as 0xRRGGBB, and its width.
bool IconPixel(HICON icon, int& width, unsigned& rgb)
{
    ICONINFO info;
    // GetIconInfo gives back colour and mask bitmaps that the caller must delete. Both are deleted
    // below whether or not reading the pixels works.
    if (!GetIconInfo(icon, &info))
        return false;
    BITMAP bitmap;
    GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    width = bitmap.bmWidth;
    BITMAPINFO request = {};
    request.bmiHeader.biSize = sizeof request.bmiHeader;
    request.bmiHeader.biWidth = bitmap.bmWidth;
    // A negative height asks for top-down rows, so row bmHeight / 2 counted from the top is the
    // middle row.
    request.bmiHeader.biHeight = -bitmap.bmHeight;
    request.bmiHeader.biPlanes = 1;
    // With 32-bit BI_RGB, each pixel read as an unsigned is 0xXXRRGGBB. Masking with 0xFFFFFF
    // gives the RRGGBB value the checks compare.
    request.bmiHeader.biBitCount = 32;
    request.bmiHeader.biCompression = BI_RGB;
    std::vector<unsigned> pixels(static_cast<size_t>(bitmap.bmWidth) * bitmap.bmHeight);
    HDC dc = GetDC(nullptr);
    int rows =
        GetDIBits(dc, info.hbmColor, 0, bitmap.bmHeight, pixels.data(), &request, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // GetDIBits returns the number of rows it copied. Fewer than the bitmap's height means the
    // pixel array is incomplete.
    if (rows != bitmap.bmHeight)
        return false;
    // For a 32-pixel icon this is pixels[16 * 32 + 16].
    rgb = pixels[(bitmap.bmHeight / 2) * bitmap.bmWidth + bitmap.bmWidth / 2] & 0xFFFFFF;
    return true;
}

// Stores the first RT_GROUP_ICON name into the pointer passed as found, then returns FALSE to stop
// the enumeration after it.
BOOL CALLBACK FirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found)
{
    *reinterpret_cast<LPSTR*>(found) = name;
    return FALSE;
}

std::string Hex(unsigned value)
{
    char text[16];
    // Six uppercase hex digits, so 0xFF0000 prints as FF0000, the form the checks are given in.
    snprintf(text, sizeof text, "%06X", value);
    return text;
}

std::string Dotted(DWORD high, DWORD low)
{
    char text[64];
    snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", static_cast<unsigned long>(HIWORD(high)),
             static_cast<unsigned long>(LOWORD(high)), static_cast<unsigned long>(HIWORD(low)),
             static_cast<unsigned long>(LOWORD(low)));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: resource_probe FILE CHECK...\n");
        return 2;
    }
    const char* file = argv[1];
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(file, &handle);
    // A size of 0 means the file has no version resource. hasVersion stays false, and every string
    // and fixed check then fails.
    std::vector<char> version(size + 1);
    bool hasVersion = size != 0 && GetFileVersionInfoA(file, 0, size, version.data());
    std::string table;
    if (hasVersion) {
        WORD* translation = nullptr;
        UINT length = 0;
        if (VerQueryValueA(version.data(), "\\VarFileInfo\\Translation",
                           reinterpret_cast<void**>(&translation), &length) &&
            length >= 4) {
            char key[16];
            // The first translation's language and code page, each as four hex digits, name the
            // string table: 0x040C and 1252 give 040C04E4.
            snprintf(key, sizeof key, "%04X%04X", translation[0], translation[1]);
            table = key;
        }
    }

    for (int i = 2; i < argc; ++i) {
        std::string check = argv[i];
        if (check.compare(0, 7, "string:") == 0) {
            size_t equals = check.find('=');
            // The key runs from after "string:" to the first '=', and the wanted value is
            // everything after it, so a value may itself contain '='.
            std::string key = check.substr(7, equals - 7), want = check.substr(equals + 1);
            char* value = nullptr;
            UINT length = 0;
            std::string path = "\\StringFileInfo\\" + table + "\\" + key;
            bool found = hasVersion && !table.empty() &&
                         VerQueryValueA(version.data(), path.c_str(),
                                        reinterpret_cast<void**>(&value), &length);
            std::string got = found ? std::string(value) : "(none)";
            Check(found && got == want, path + " = \"" + got + "\", expected \"" + want + "\"");
        } else if (check.compare(0, 6, "fixed:") == 0) {
            VS_FIXEDFILEINFO* fixed = nullptr;
            UINT length = 0;
            bool found =
                hasVersion &&
                VerQueryValueA(version.data(), "\\", reinterpret_cast<void**>(&fixed), &length) &&
                length >= sizeof *fixed && fixed->dwSignature == 0xFEEF04BD;
            std::string got = found
                                  ? Dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS) + ":" +
                                        Dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS)
                                  : "(none)";
            Check(found && got == check.substr(6),
                  "fixed file info " + got + ", expected " + check.substr(6));
        } else if (check.compare(0, 5, "icon:") == 0) {
            // atoi stops at the second ':', so "icon:32:FF0000" gives side 32. The colour is read
            // from after the last ':'.
            int side = atoi(check.c_str() + 5);
            unsigned want = strtoul(check.c_str() + check.rfind(':') + 1, nullptr, 16);
            // The program is loaded as a data file only, so its resources can be read without
            // starting its code.
            HMODULE module = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
            LPSTR group = nullptr;
            if (module != nullptr)
                EnumResourceNamesA(module, RT_GROUP_ICON, FirstName,
                                   reinterpret_cast<LONG_PTR>(&group));
            HICON icon =
                group == nullptr
                    ? nullptr
                    : static_cast<HICON>(LoadImageA(module, group, IMAGE_ICON, side, side, 0));
            int width = 0;
            unsigned rgb = 0;
            bool ok = icon != nullptr && IconPixel(icon, width, rgb);
            Check(ok && width == side && rgb == want,
                  "icon at " + std::to_string(side) + " pixels: " + std::to_string(width) +
                      " wide, colour " + Hex(rgb) + ", expected " + Hex(want));
            if (icon != nullptr)
                DestroyIcon(icon);
            if (module != nullptr)
                FreeLibrary(module);
        } else if (check.compare(0, 6, "shell:") == 0) {
            unsigned want = strtoul(check.c_str() + 6, nullptr, 16);
            HICON large = nullptr;
            // Asks for exactly one large icon, at index 0, with no small one. Any count other than
            // 1 fails the check.
            UINT count = ExtractIconExA(file, 0, &large, nullptr, 1);
            int width = 0;
            unsigned rgb = 0;
            bool ok = count == 1 && large != nullptr && IconPixel(large, width, rgb);
            Check(ok && rgb == want, "ExtractIconExA: " + std::to_string(width) + " wide, colour " +
                                         Hex(rgb) + ", expected " + Hex(want));
            if (large != nullptr)
                DestroyIcon(large);
        } else if (check.compare(0, 9, "checksum:") == 0) {
            DWORD header = 0, computed = 0;
            // MapFileAndCheckSumA returns both the checksum stored in the header and one it
            // computes from the file. "zero" requires the stored one to be 0, and "set" requires
            // it to be nonzero and equal to the computed one.
            DWORD result = MapFileAndCheckSumA(file, &header, &computed);
            bool zero = check == "checksum:zero";
            char text[96];
            snprintf(text, sizeof text, "checksum in the header %08lX, ImageHlp computes %08lX",
                     static_cast<unsigned long>(header), static_cast<unsigned long>(computed));
            Check(result == CHECKSUM_SUCCESS &&
                      (zero ? header == 0 : header == computed && header != 0),
                  text);
        } else {
            Check(false, "unknown check " + check);
        }
    }
    // "PASS (probe)" is printed only when every check held; otherwise the exit code is 1.
    if (failures != 0)
        return 1;
    printf("PASS (probe)\n");
    return 0;
}

// Faults caught: a device name, a trailing dot or space, or a stream colon
// let through (Windows would write to a device, to another name or into a
// stream of another file); ordinary names refused; a double-byte character
// whose trail byte looks like a colon or a backslash misread.
#include <gtest/gtest.h>

#include "output/name_check.h"
#include "platform/platform.h"
#ifndef _WIN32
#include "platform/posix/codepage_posix.h"
#endif

TEST(IsUnsafeWindowsName, DevicesTrailingDotsSpacesAndStreams)
{
    struct Case {
        const char* name;
        bool unsafe;
    } cases[] = {
        {"CON", true},         {"con", true},        {"Nul.txt", true},
        {"aux.tar.gz", true},  {"PRN ", true},       {"COM1", true},
        {"lpt9.log", true},    {"CONIN$", true},     {"sub\\CON\\x", true},
        {"sub/nul", true},     {"COM0", true},       {"COM10", false},
        {"CONSOLE", false},    {"null", false},      {"xcon", false},
        {"a.", true},          {"a ", true},         {"a.\\b", true},
        {"a \\b", true},       {"...", true},        {"a\\.\\b", false},
        {"a\\..\\b", false},   {".\\a", false},      {"a.b", false},
        {" a", false},         {"ab:c", true},       {"a:b", false},
        {"a.txt:$DATA", true}, {"C:a:b", true},      {"C:\\a\\b:c", true},
        {"C:\\a\\b", false},   {"C:", false},        {"\\\\server\\share\\a", false},
        {"", false},           {"plain.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUnsafeWindowsName(c.name), c.unsafe) << c.name;
}

// Issue 27: one device rule for the stub and mrvx. COM0 and LPT0 are devices
// on current Windows; so are COM and LPT with a superscript 1, 2 or 3,
// whether the digit is the code page's one byte (the stub) or its UTF-8 form
// (mrvx places names converted to UTF-8). And the characters no Windows name
// may hold refuse a name as a device does.
TEST(IsUnsafeWindowsName, OneDeviceRuleAndTheForbiddenCharacters)
{
    struct Case {
        const char* name;
        bool unsafe;
    } cases[] = {
        {"COM0", true},
        {"lpt0.txt", true},
        {"COM\xb9", true},
        {"lpt\xb2.log", true},
        {"Com\xb3 .x", true},
        {"COM\xc2\xb9", true},
        {"LPT\xc2\xb2.txt", true},
        {"dir\\com\xc2\xb3", true},
        {"COM\xc2\xb4", false},
        {"COM\xbc", false},
        {"COM\xc2", false},
        {"COM\xc2\xb9x", false},
        {"LPT10", false},
        {"COM", false},
        {"COMA", false},
        {"a*b", true},
        {"a?b", true},
        {"a<b", true},
        {"a>b", true},
        {"a|b", true},
        {"a\"b", true},
        {"a\x01"
         "b",
         true},
        {"a\tb", true},
        {"a\x1f", true},
        {"dir\\a*\\b", true},
        {"a\x7f", false},
        {"a\x80"
         "b",
         false},
        {"a+b=c,d;e[f]", false},
        {"%41", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUnsafeWindowsName(c.name), c.unsafe) << c.name;
}

#ifndef _WIN32
// The native build declares code page 932's lead bytes, as Windows would.
TEST(IsUnsafeWindowsName, TrailBytesAreNotTakenForDotsOrColons)
{
    PosixAddLeadByteRange(0x81, 0x9F);
    PosixAddLeadByteRange(0xE0, 0xFC);
    EXPECT_FALSE(IsUnsafeWindowsName("a\x81\x3A")); // trail byte 0x3A is ':'
    EXPECT_FALSE(IsUnsafeWindowsName("\x81:x"));    // a lead byte is no drive letter
    EXPECT_TRUE(IsUnsafeWindowsName("\x81\x40:x")); // a real colon after the character
    EXPECT_FALSE(IsUnsafeWindowsName("a\x81\x7c")); // trail byte 0x7C is '|'
    EXPECT_TRUE(IsUnsafeWindowsName("a\x81\x40|")); // a real '|' after the character
    PosixUseSingleByteCodePage();
}
#endif

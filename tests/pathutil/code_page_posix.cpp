/*
 * Sets each fixture's code page natively through the POSIX simulation and returns to single-byte
 * in each TearDown, so no later test inherits lead bytes or UTF-8.
 */
#include "tests/pathutil/code_page.h"

#include "platform/posix/codepage_posix.h"

void SingleByteCodePage::SetUp()
{
    PosixUseSingleByteCodePage();
}

void DoubleByteCodePage::SetUp()
{
    PosixUseSingleByteCodePage();
    PosixAddLeadByteRange(0x81, 0x9F);
    PosixAddLeadByteRange(0xE0, 0xFC);
}

void DoubleByteCodePage::TearDown()
{
    PosixUseSingleByteCodePage();
}

void Utf8CodePage::SetUp()
{
    PosixUseUtf8CodePage();
}

void Utf8CodePage::TearDown()
{
    PosixUseSingleByteCodePage();
}

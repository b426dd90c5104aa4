/*
 * On Windows or under Wine the fixtures cannot change the ANSI code page, so each SetUp checks the
 * real one and skips a test that needs another. 0x95 is the probe because it is a lead byte in
 * code page 932 and not in a single-byte page. The UTF-8 fixture compares GetACP with CP_UTF8
 * instead, and the TearDown methods have nothing to restore.
 */
#include <windows.h>

#include <cstdlib>

#include "tests/pathutil/code_page.h"

void SingleByteCodePage::SetUp()
{
    if (IsDBCSLeadByte(0x95))
        GTEST_SKIP() << "the ANSI code page " << GetACP() << " is double-byte";
}

void DoubleByteCodePage::SetUp()
{
    // Set by the run under the Japanese locale: there the code page must be 932.
    const char* expected = std::getenv("MRV_EXPECT_CODE_PAGE");
    if (expected != nullptr) {
        ASSERT_EQ(static_cast<UINT>(std::atoi(expected)), GetACP());
        ASSERT_TRUE(IsDBCSLeadByte(0x95));
        return;
    }
    if (!IsDBCSLeadByte(0x95))
        GTEST_SKIP() << "the ANSI code page " << GetACP()
                     << " is single-byte; the code page 932 run covers this";
}

void DoubleByteCodePage::TearDown() {}

void Utf8CodePage::SetUp()
{
    if (GetACP() != CP_UTF8)
        GTEST_SKIP() << "the process code page is " << GetACP() << ", not UTF-8";
}

void Utf8CodePage::TearDown() {}

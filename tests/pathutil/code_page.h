// Fixtures for tests that depend on the ANSI code page.
//
// Natively the code page is simulated: DoubleByteCodePage declares the lead
// bytes of code page 932 (0x81-0x9F, 0xE0-0xFC), where a trail byte may be
// 0x5C. Under Wine the real code page decides: the plain run is single-byte
// (double-byte tests are skipped there) and the run made under a Japanese
// locale must be code page 932 (a double-byte test then fails, never skips,
// when it is not, so a broken locale setup cannot pass).
#pragma once

#include <gtest/gtest.h>

class SingleByteCodePage : public ::testing::Test {
protected:
    void SetUp() override;
};

class DoubleByteCodePage : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// UTF-8, the code page of a process whose manifest asks for it: natively
// simulated; under Wine only a program with that manifest has it (the test
// programs do not: the GUI scenarios cover that side).
class Utf8CodePage : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// 0x95 0x5C is one character in code page 932; its trail byte is a backslash.
#define DBCS_5C "\x95\x5C"

// The limits of DOS date and time words, shared by both implementations so
// that they refuse the same values. Some hosts' converters (Wine's among them)
// accept a 29 February in any year and wrap 2108 round to 1980; checking here
// first keeps those values failing, as the conversions require.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// 1980-01-01 00:00:00 and 2108-01-01 00:00:00 as file times.
const FileTime kFirstDosFileTime = 119600064000000000ULL;
const FileTime kEndOfDosFileTimes = 159992928000000000ULL;

// Month 1-12, a day that exists in that month and year, hour 0-23,
// minute 0-59, seconds 0-58.
bool DosWordsAreValid(uint16_t dosDate, uint16_t dosTime);

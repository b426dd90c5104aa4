/*
 * Unpacks the DOS date and time words and checks each field's range against the real calendar.
 */
#include "platform/common/dos_time.h"

#include "platform/common/calendar.h"

bool DosWordsAreValid(uint16_t dosDate, uint16_t dosTime)
{
    int year = 1980 + (dosDate >> 9);
    int month = (dosDate >> 5) & 0x0F;
    int day = dosDate & 0x1F;
    unsigned hour = dosTime >> 11;
    unsigned minute = (dosTime >> 5) & 0x3F;
    // Seconds are stored halved, so 29 stands for 58.
    unsigned doubleSeconds = dosTime & 0x1F;
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour <= 23 &&
           minute <= 59 && doubleSeconds <= 29;
}

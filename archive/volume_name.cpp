#include "archive/volume_name.h"

#include <cstring>

#include "pathutil/pathutil.h"

namespace {

const char kFirstNumber[] = "-000";
const char kVolumeExtension[] = ".mrv";
const uint32_t kMinCounterDigits = 3;

// The first digit of the name's volume counter: a dash ending the name with
// at least three digits behind it, and digits only. Null when the name has
// no counter. The digits are single-byte characters and never the trail byte
// of a double-byte one, so they can be checked byte by byte once the dash has
// been found by whole characters.
char* FindCounter(char* name)
{
    char* dash = const_cast<char*>(FindLastCharacter(name, nullptr, '-'));
    if (dash == nullptr)
        return nullptr;
    char* digits = dash + 1;
    uint32_t count = 0;
    for (const char* p = digits; *p != '\0'; ++p, ++count) {
        if (*p < '0' || *p > '9')
            return nullptr;
    }
    return count >= kMinCounterDigits ? digits : nullptr;
}

} // namespace

bool NextVolumeName(char* path, uint32_t size)
{
    if (path == nullptr || size == 0)
        return false;
    // The extension is cut in place, and put back should the new name not
    // fit: the path is never copied, so that it may have any length.
    char* extension = const_cast<char*>(FindExtension(path));
    const char cutCharacter = *extension;
    *extension = '\0';

    char* counter = FindCounter(const_cast<char*>(FindFileNamePart(path)));
    size_t length = static_cast<size_t>(extension - path) + strlen(kVolumeExtension);
    if (counter == nullptr)
        length += strlen(kFirstNumber);
    else if (strspn(counter, "9") == strlen(counter))
        length += 1; // past all nines the counter grows a digit
    if (length >= size) {
        *extension = cutCharacter;
        return false;
    }

    if (counter == nullptr) {
        strcat(path, kFirstNumber);
    } else {
        char* digit = counter + strlen(counter);
        bool carry = true;
        while (carry && digit > counter) {
            --digit;
            carry = *digit == '9';
            *digit = carry ? '0' : static_cast<char>(*digit + 1);
        }
        if (carry) {
            // Past all nines the counter grows a digit instead of running
            // into the dash: -999 is followed by -1000.
            memmove(counter + 1, counter, strlen(counter) + 1);
            *counter = '1';
        }
    }
    strcat(path, kVolumeExtension);
    return true;
}

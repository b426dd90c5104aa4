#include <cstring>

#include "pathutil/pathutil.h"
#include "platform/platform.h"

bool NormalizePath(char* output, const char* input)
{
    // The output never grows past the input (only FixRootForm adds, and only
    // to outputs of two characters or less), so an input that fits a path
    // buffer keeps the output inside one. A longer input is refused whole
    // rather than cut at an arbitrary place.
    if (strlen(input) >= kPathSize) {
        output[0] = '\0';
        return false;
    }
    bool network = IsUncPath(input);
    char* out = output;
    *out = '\0';
    const char* in = input;
    while (*in != '\0') {
        const char* next = FindNextSeparator(in);
        size_t length = static_cast<size_t>(next - in);
        if (length == 0) {
            // Every separator is copied, as a backslash, so doubled ones stay
            // doubled and the result has one form whichever slash the input used.
            *out++ = '\\';
            ++in;
        } else if (length == 1 && in[0] == '.') {
            if (*next == '\0') {
                // A final "." takes the separator before it along.
                out = const_cast<char*>(PlatformCharPrev(output, out));
                *out = '\0';
                break;
            }
            in = next + 1;
        } else if (length == 2 && in[0] == '.' && in[1] == '.') {
            *out = '\0';
            if (IsRootPath(output)) {
                // ".." never climbs above a root.
                in = *next == '\0' ? next : next + 1;
            } else {
                const char* beforeSeparator = PlatformCharPrev(output, out);
                out = const_cast<char*>(FindLastSeparator(output, beforeSeparator));
                // The separator after ".." is copied on the next turn.
                in = next;
            }
        } else {
            memcpy(out, in, length);
            out += length;
            in = next;
        }
        *out = '\0';
    }
    FixRootForm(output, network);
    return true;
}

// The version resource (RT_VERSION) of a self-extracting program, from
// KEY=VALUE pairs: a VS_VERSIONINFO with the fixed file info, one string
// table and the translation that names it. The table is 040C04E4, French
// with the Windows-1252 code page, the language of the stub's own texts
// and resources: Explorer and the version API look the strings up through
// the translation, whatever the user's language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writer/archive_writer.h"

struct VersionField {
    std::string key;   // one of kVersionKeys
    std::string value; // UTF-8, or Windows-1252 when it is not valid UTF-8
};

extern const char* const kVersionKeys[];

const uint16_t kVersionLanguage = 0x040C; // French (France)
const uint16_t kVersionCodePage = 1252;

// Adds "KEY=VALUE" to the fields; false with a reason for a missing '=', an
// unknown key, an empty value or a key given twice.
bool AddVersionField(const std::string& argument, std::vector<VersionField>& fields,
                     std::string& error);

// "a.b.c.d" (one to four numbers of at most 65535, the missing ones 0) as
// the two 32-bit halves of the fixed file info; false for any other text.
bool ParseDottedVersion(const std::string& text, uint32_t& high, uint32_t& low);

// False when the strings make the resource longer than its 16-bit length.
bool BuildVersionResource(const std::vector<VersionField>& fields, Bytes& out, std::string& error);

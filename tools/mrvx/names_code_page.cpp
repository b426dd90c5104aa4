#include "tools/mrvx/names_code_page.h"

#include "archive/archive_reader.h"
#include "report/message_reporter.h"
#include "tools/codepage/code_page.h"

unsigned NamesCodePage(unsigned given, const std::string& coreArchivePath)
{
    if (given != 0)
        return given;
    // A silent look at the main header: the command's own pass reports.
    Reporter unshown(nullptr);
    ArchiveReader reader(coreArchivePath.c_str(), nullptr, unshown);
    if (reader.IsOpen() && reader.NamesCodePage() != 0)
        return reader.NamesCodePage();
    return LegacyCodePage();
}

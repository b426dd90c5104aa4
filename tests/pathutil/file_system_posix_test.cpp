// Native only: "\\server\share" maps to "//server/share", which Linux reads
// as "/server/share", so trying to create the server part as a folder would
// really make one at the file system root.
#include <gtest/gtest.h>

#include <string>

#include "pathutil/pathutil.h"
#include "tests/pathutil/test_folder.h"

TEST(NetworkPaths, MakeDirectoryChainNeverCreatesTheServerOrShare)
{
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    std::string path = folder.Path();
    std::string server = "mrv-server-" + path.substr(path.rfind('\\') + 1);
    std::string chain = "\\\\" + server + "\\share\\a\\b";
    EXPECT_FALSE(MakeDirectoryChain(chain.c_str()));
    EXPECT_FALSE(FileExists(("\\" + server).c_str()));
}

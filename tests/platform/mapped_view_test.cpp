// Views of the bytes ahead of a stream. Faults caught: a view taken from the
// descriptor's position instead of the stream's (which has read ahead into
// its buffer), a start not on the platform's alignment, bytes past the end of
// the file mapped (they fault when touched), the stream moved by the view.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "tests/pathutil/test_folder.h"

namespace {

TEST(MappedView, MapsTheBytesAheadOfTheStreamAndOnlyThose)
{
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string path = folder.Path("data.bin");
    // Over three 64 KiB allocation units, so that views start inside one.
    std::vector<uint8_t> bytes(200000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>((i * 7919) >> 5);
    FILE* out = PlatformOpenStream(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
    ASSERT_EQ(fclose(out), 0);

    FILE* in = PlatformOpenStream(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    const size_t position = 70001;
    std::vector<uint8_t> head(position);
    ASSERT_EQ(fread(head.data(), 1, head.size(), in), head.size());

    const uint32_t left = static_cast<uint32_t>(bytes.size() - position);
    struct Case {
        uint64_t ahead;
        uint32_t length;
        bool mapped;
    } cases[] = {
        {0, 1, true},
        {0, 100000, true},
        {5, left - 5, true},           // to the last byte
        {5, left - 4, false},          // one past it
        {left, 1, false},              // starting at the end
        {uint64_t{1} << 40, 1, false}, // far past it
        {0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ahead << " + " << c.length);
        MappedView view;
        EXPECT_EQ(PlatformMapStreamAhead(in, c.ahead, c.length, &view), c.mapped);
        if (c.mapped) {
            ASSERT_NE(view.data, nullptr);
            EXPECT_EQ(memcmp(view.data, bytes.data() + position + c.ahead, c.length), 0);
        } else {
            EXPECT_EQ(view.data, nullptr);
        }
        PlatformUnmapView(&view);
        EXPECT_EQ(view.data, nullptr);
    }
    // The stream reads on from where it was.
    EXPECT_EQ(fgetc(in), bytes[position]);
    fclose(in);
}

} // namespace

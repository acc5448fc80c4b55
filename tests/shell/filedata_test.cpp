// Content files mapped whole: the bytes read through the mapping are the file's, and what cannot be mapped is
// refused without a mapping.
#include "shell/filedata.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(MappedFiles, HoldTheFilesBytesUntilUnmapped)
{
    const std::string dir = freshHome() + "/";
    std::vector<uint8_t> bytes(3 * 4096 + 17);
    for (size_t i = 0; i < bytes.size(); i++)
        bytes[i] = uint8_t(i * 131 + 7);
    const std::string path = dir + "font.bin";
    ASSERT_TRUE(writeWholeFile(path, bytes.data(), bytes.size()));
    MappedFile f;
    ASSERT_TRUE(mapWholeFile(path.c_str(), f));
    ASSERT_EQ(f.size, bytes.size());
    EXPECT_EQ(std::memcmp(f.data, bytes.data(), bytes.size()), 0);
    unmapFile(f);
    EXPECT_EQ(f.data, nullptr);
    EXPECT_EQ(f.size, 0u);
    unmapFile(f); // twice is harmless

    const std::string empty = dir + "empty.bin";
    ASSERT_TRUE(writeWholeFile(empty, nullptr, 0));
    const std::string folder = dir + "folder";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    for (const std::string& refused : {dir + "missing.bin", empty, folder}) {
        MappedFile r;
        r.size = 5;
        EXPECT_FALSE(mapWholeFile(refused.c_str(), r)) << refused;
        EXPECT_EQ(r.data, nullptr) << refused;
        EXPECT_EQ(r.size, 0u) << refused;
    }
}

} // namespace

// Two files replaced together or not at all, in-process: a second rename that fails puts the
// first target back as it was, whether it held an older file or none.
#include "exporter/OutputFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(OutputFile, SecondRenameThatFailsUndoesTheFirst)
{
    for (bool oldPack : {true, false})
    {
        SCOPED_TRACE(oldPack ? "an older pack" : "no pack before");
        std::string folder = (std::filesystem::temp_directory_path() / "outputfile-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(folder.data()));
        const std::string pack = folder + "/out.tex", scene = folder + "/out.scn";
        if (oldPack)
            std::ofstream(pack) << "old pack";
        {
            XOutputFile first, second;
            ASSERT_TRUE(first.Open(pack));
            ASSERT_TRUE(second.Open(scene));
            std::ofstream(first.Path()) << "new pack";
            std::ofstream(second.Path()) << "new scene";
            // the scene's place taken, after Open, by a folder that no rename may replace
            std::filesystem::create_directories(scene + "/taken");
            EXPECT_FALSE(CommitBoth(first, second));
        }
        if (oldPack)
            EXPECT_EQ(Read(pack), "old pack");
        else
            EXPECT_FALSE(std::filesystem::exists(pack));
        std::filesystem::remove_all(scene);
        // no temporary and no kept copy left
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), oldPack ? 1 : 0);
        std::filesystem::remove_all(folder);
    }
}

TEST(OutputFile, BothInPlaceAndNothingElseLeft)
{
    std::string folder = (std::filesystem::temp_directory_path() / "outputfile-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(folder.data()));
    const std::string pack = folder + "/out.tex", scene = folder + "/out.scn";
    std::ofstream(pack) << "old pack";
    {
        XOutputFile first, second;
        ASSERT_TRUE(first.Open(pack));
        ASSERT_TRUE(second.Open(scene));
        std::ofstream(first.Path()) << "new pack";
        std::ofstream(second.Path()) << "new scene";
        EXPECT_TRUE(CommitBoth(first, second));
    }
    EXPECT_EQ(Read(pack), "new pack");
    EXPECT_EQ(Read(scene), "new scene");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
    std::filesystem::remove_all(folder);
}
} // namespace

// The source tree's include arrows run downhill: the ground (src/shell) includes nothing above it, nothing but
// the program's own sequence includes src/game, the world reaches no SDL or GL header, and no two modules
// include each other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Includes {
    std::set<std::string> project; // "shell/log.h"
    std::set<std::string> system;  // "SDL2/SDL.h"
};

// Every file of src by its path below src ("world/girl.cpp"), with what it includes.
std::map<std::string, Includes> readTree()
{
    const char* root = getenv("QUORVANE_SOURCE_DIR");
    std::map<std::string, Includes> tree;
    if (!root)
        return tree;
    fs::path src = fs::path(root) / "src";
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        Includes& inc = tree[fs::relative(e.path(), src).generic_string()];
        std::ifstream f(e.path());
        std::string line;
        std::smatch m;
        while (std::getline(f, line))
            if (std::regex_search(line, m, include))
                (m[1] == "\"" ? inc.project : inc.system).insert(m[2]);
    }
    return tree;
}

std::string folderOf(const std::string& file) { return file.substr(0, file.find('/')); }
std::string moduleOf(const std::string& file) { return file.substr(0, file.rfind('.')); }
bool isGraphicsOrSdl(const std::string& header)
{
    return header.rfind("SDL2/", 0) == 0 || header.rfind("GL/", 0) == 0 || header.rfind("SDL", 0) == 0;
}

} // namespace

TEST(Layout, IncludeArrowsRunDownhill)
{
    std::map<std::string, Includes> tree = readTree();
    ASSERT_GT(tree.size(), 50u) << "the source tree is found through QUORVANE_SOURCE_DIR";
    for (const auto& [file, inc] : tree) {
        std::string folder = folderOf(file);
        for (const std::string& h : inc.project) {
            if (folder == "shell") {
                EXPECT_EQ(folderOf(h), "shell") << file << " is ground and includes " << h;
            }
            if (folder != "game") {
                EXPECT_NE(folderOf(h), "game") << file << " includes the program's own sequence: " << h;
            }
        }
    }
}

TEST(Layout, WorldReachesNoSdlOrGlHeader)
{
    std::map<std::string, Includes> tree = readTree();
    ASSERT_FALSE(tree.empty());
    for (const auto& [file, inc] : tree) {
        if (folderOf(file) != "world")
            continue;
        // Every header reached from the file, through the project's own headers.
        std::set<std::string> seen;
        std::function<void(const std::string&, const std::string&)> reach = [&](const std::string& f,
                                                                                const std::string& path) {
            auto it = tree.find(f);
            if (it == tree.end())
                return;
            for (const std::string& s : it->second.system)
                EXPECT_FALSE(isGraphicsOrSdl(s)) << file << " reaches <" << s << "> through " << path << f;
            for (const std::string& h : it->second.project)
                if (seen.insert(h).second)
                    reach(h, path + f + " -> ");
        };
        reach(file, "");
    }
}

// Play reaches the menus only through the front end's thin header of shared state.
TEST(Layout, TheWorldSeesOnlyTheFrontEndsSharedState)
{
    std::map<std::string, Includes> tree = readTree();
    ASSERT_FALSE(tree.empty());
    for (const auto& [file, inc] : tree) {
        std::string folder = folderOf(file);
        if (folder != "world" && folder != "effects" && folder != "render")
            continue;
        for (const std::string& h : inc.project)
            if (folderOf(h) == "frontend" && h != "frontend/frontstate.h" && h != "frontend/drawing.h") {
                ADD_FAILURE() << file << " includes " << h;
            }
    }
}

TEST(Layout, NoTwoModulesIncludeEachOther)
{
    std::map<std::string, Includes> tree = readTree();
    ASSERT_FALSE(tree.empty());
    std::map<std::string, std::set<std::string>> uses; // module -> modules it includes
    for (const auto& [file, inc] : tree)
        for (const std::string& h : inc.project)
            if (moduleOf(h) != moduleOf(file))
                uses[moduleOf(file)].insert(moduleOf(h));
    // The girl is one kind over several files that share her state, two movement primitives call each other, the
    // attack and hazard tests read the girl's step state while her step calls them, and the power motes ask for
    // the meter's tick, which the sound pitches by the meter.
    const std::set<std::pair<std::string, std::string>> kept = {
        {"world/girl", "world/girlattack"}, {"world/girl", "world/girllife"},      {"world/girl", "world/motion"},
        {"world/girl", "world/placement"},  {"world/motion", "world/tilecollide"}, {"world/attack", "world/girl"},
        {"world/girl", "world/hazard"},     {"audio/sound", "effects/score"},
    };
    for (const auto& [a, used] : uses)
        for (const std::string& b : used)
            if (a < b && uses[b].count(a)) {
                EXPECT_TRUE(kept.count({a, b})) << a << " and " << b << " include each other";
            }
}

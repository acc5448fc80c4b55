// The demo content tree the tools' tests share.
#include "support/contenttree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

std::string buildFolder()
{
    const char* build = std::getenv("QUORVANE_BUILD_DIR");
    return build ? build : "/tmp";
}

} // namespace

const std::string& contentRoot()
{
    static const std::string root = [] {
        std::string r = buildFolder() + "/test-content";
        std::string error;
        if (!ensureContentTree(r, ContentOptions{}, error))
            ADD_FAILURE() << "building the content tree: " << error;
        return r;
    }();
    return root;
}

const FreshTree& freshTreeWithoutVideos()
{
    struct Kept : FreshTree {
        ~Kept()
        {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
    };
    static Kept tree;
    static const bool built = [] {
        tree.root = buildFolder() + "/test-tmp/fresh-" + std::to_string(::getpid());
        ContentOptions options;
        options.videos = false;
        if (buildContentTree(tree.root, options, tree.error))
            tree.texts = builtTexts();
        else if (tree.error.empty())
            tree.error = "the build failed";
        return true;
    }();
    (void)built;
    return tree;
}

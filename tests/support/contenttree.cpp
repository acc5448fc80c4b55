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
        // The build's own tree, when this very builder wrote it (the game's build writes it with the code the
        // tests link); a sanitizer build has its tree written by another build's builder, and so builds one of
        // its own here, with its own checked code.
        if (contentTreeCurrent(buildFolder()))
            return buildFolder();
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

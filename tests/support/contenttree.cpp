// The demo content tree the tools' tests share.
#include "support/contenttree.h"

#include "content/tree.h"

#include <gtest/gtest.h>

#include <cstdlib>

const std::string& contentRoot()
{
    static const std::string root = [] {
        const char* build = std::getenv("QUORVANE_BUILD_DIR");
        std::string r = std::string(build ? build : "/tmp") + "/test-content";
        std::string error;
        if (!ensureContentTree(r, ContentOptions{}, error))
            ADD_FAILURE() << "building the content tree: " << error;
        return r;
    }();
    return root;
}

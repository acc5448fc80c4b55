// quorvane-content: writes the demo's whole Content/ tree beside itself, or under the folder given; a tree
// this same builder already wrote whole is left as it is.
#include "content/tree.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps what it has matched until the process ends; as in the tests' suppressions, leaks inside the
// system's font library are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
#endif

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [folder]\n", argv[0]);
        return 2;
    }
    std::string root;
    if (argc == 2) {
        root = argv[1];
    } else {
        // The game reads Content/ from the folder of its executable, which is this program's folder too.
        char* base = SDL_GetBasePath();
        if (!base) {
            std::fprintf(stderr, "quorvane-content: cannot find the program's folder: %s\n", SDL_GetError());
            return 1;
        }
        root = base;
        SDL_free(base);
    }
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    std::string error;
    bool built = false;
    if (!ensureContentTree(root, ContentOptions{}, error, &built)) {
        std::fprintf(stderr, "quorvane-content: %s\n", error.c_str());
        return 1;
    }
    std::printf(built ? "quorvane-content: wrote %s/Content\n" : "quorvane-content: %s/Content is up to date\n",
                root.c_str());
    return 0;
}

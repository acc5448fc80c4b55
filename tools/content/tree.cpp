// The whole Content/ tree of the demo, written as a recipe: one step per family of files.
#include "content/tree.h"

#include "content/art.h"
#include "content/backdrop.h"
#include "content/fontart.h"
#include "content/ingametexts.h"
#include "content/levels.h"
#include "content/movies.h"
#include "content/sprites.h"
#include "content/typeset.h"
#include "content/writers.h"

#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <sstream>

namespace {

// Counts of the level families.
constexpr int STORY_LEVELS = 16, EASY_LEVELS = 10, LESSONS = 11;

// The text each level is built from (tools/levels), by family and number; tools/levels/README.md has the table of
// what each introduces.
constexpr const char* STORY_TEXTS[STORY_LEVELS] = {
    "story-01-meadow.txt",      "story-02-caves.txt",   "story-03-forest.txt",  "story-04-sawmill.txt",
    "story-05-clockworks.txt",  "story-06-marsh.txt",   "story-07-fort.txt",    "story-08-mine.txt",
    "story-09-chapel.txt",      "story-10-tower.txt",   "story-11-heart.txt",   "story-12-inkwell.txt",
    "story-13-lanternfair.txt", "story-14-margins.txt", "story-15-bindery.txt", "story-16-lastpage.txt",
};
constexpr const char* NOVICE_TEXTS[EASY_LEVELS] = {
    "novice-01-meadow.txt",     "novice-02-caves.txt", "novice-03-forest.txt", "novice-04-sawmill.txt",
    "novice-05-clockworks.txt", "novice-06-marsh.txt", "novice-07-fort.txt",   "novice-08-mine.txt",
    "novice-09-chapel.txt",     "novice-10-tower.txt",
};
constexpr const char* LESSON_TEXTS[LESSONS] = {
    "lesson-00-yard.txt",  "lesson-01-sidekick.txt", "lesson-02-upkick.txt", "lesson-03-airhit.txt",
    "lesson-04-dash.txt",  "lesson-05-duck.txt",     "lesson-06-bubbles.txt", "lesson-07-juggle.txt",
    "lesson-08-drop.txt",  "lesson-09-slide.txt",    "lesson-10-bomber.txt",
};
// Levels whose results page has a second picture.
constexpr int SECOND_END_PICTURE[] = {1, 4, 7, 10, 11};

constexpr int GALLERY_PICTURES = 19;

std::vector<ContentText> textsSet; // every text piece of the last build, by file

// One step's output folder, a first failure and the texts its pictures hold.
struct Writer {
    std::string root;
    std::string error;
    std::vector<ContentText> texts;

    std::string path(const std::string& relative) const { return root + "/Content/" + relative; }
    bool fail(const std::string& relative)
    {
        if (error.empty())
            error = "could not write " + path(relative);
        return false;
    }
    bool dir(const std::string& relative) { return makeDirectories(path(relative)) || fail(relative); }
    void noteTexts(const std::string& relative, const Picture& p)
    {
        for (const TextPiece& t : p.texts)
            texts.push_back({relative, t});
    }
    bool png(const std::string& relative, const Picture& p)
    {
        noteTexts(relative, p);
        return writeDrawnPng(path(relative).c_str(), p) || fail(relative);
    }
    bool jpeg(const std::string& relative, const Picture& p)
    {
        noteTexts(relative, p);
        return writeJpeg(path(relative).c_str(), p, 85) || fail(relative);
    }
    // A picture of a language folder, written to both so that they are of one size.
    template <typename Make>
    bool bothLanguages(const std::string& relative, Make make, bool asJpeg = false)
    {
        for (int language = 0; language < 2; language++) {
            Picture p = make(language);
            std::string where = std::to_string(language) + "/" + relative;
            if (!(asJpeg ? jpeg(where, p) : png(where, p)))
                return false;
        }
        return true;
    }
};

std::string numbered(const char* pattern, int n)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

bool writeFolders(Writer& w)
{
    for (const char* d : {"", "0/Screens", "0/LevelSpecific", "1/Screens", "1/LevelSpecific", "LevelSpecific",
                          "Parallax", "Labels", "Objects", "Maps", "Fonts", "Gallery", "Videos"})
        if (!w.dir(d))
            return false;
    return true;
}

// The loading pictures, paper, flames, ring and film grain.
bool writeRendererPictures(Writer& w)
{
    return w.bothLanguages("loading_background.png", [](int l) { return loadingPicture(l, false); }) &&
        w.bothLanguages(
            "loading_background.jpg", [](int l) { return loadingPicture(l, true); }, true) &&
        w.jpeg("paper-texture.jpg", paperTexturePicture()) && w.png("sp_flame.png", flameSheetPicture()) &&
        w.png("sp_checkpointring.png", checkpointRingPicture()) && w.jpeg("fx_filter.jpg", filmGrainPicture()) &&
        w.png("tm_flame.png", flameTonguesPicture());
}

// Sheets, tileset and HUD: the normal set, then the bonus levels' replacements.
bool writeLevelPictures(Writer& w)
{
    for (int set : {0, 12, 13, 14}) {
        if (!w.png(numbered("LevelSpecific/particle_sheet%d.png", set), particleSheetPicture(set)) ||
            !w.png(numbered("LevelSpecific/effect_sheet%d.png", set), effectSheetPicture(set)) ||
            !w.png(numbered("LevelSpecific/hudFrame%d.png", set), hudFramePicture(set)))
            return false;
    }
    for (int set : {0, 12, 13, 14, 16})
        if (!w.png(numbered("LevelSpecific/tileset-image%d.png", set), tilesetPicture(set)) ||
            !w.png(numbered("LevelSpecific/tileset-outline%d.png", set), tilesetOutlinePicture(set)))
            return false;
    for (int set : {0, 12, 13, 14, 15, 16})
        if (!w.bothLanguages(numbered("LevelSpecific/hudDetails%d.png", set),
                             [set](int l) { return hudDetailsPicture(set, l); }))
            return false;
    return w.png("bloodbadges_all.png", badgeAtlasPicture()) && w.png("labels.png", labelAtlasPicture());
}

bool writeSprites(Writer& w)
{
    Picture atlas;
    FrameTableData table = buildSpriteFrames(atlas);
    return w.png("frames.png", atlas) &&
        (writeFrameTableFile(w.path("frameData.bin").c_str(), table) || w.fail("frameData.bin"));
}

// The theme of each level's backdrop: story level n's file names it for the story and novice levels n alike
// (they share the backdrop's files), a file that names none takes its number's own, and the lessons the study.
bool backdropThemes(Writer& w, int themes[STORY_LEVELS + 1])
{
    themes[0] = THEME_STUDY;
    for (int n = 1; n <= STORY_LEVELS; n++) {
        const char* file = STORY_TEXTS[n - 1];
        LevelData level;
        std::string why;
        if (!parseLevelText(embeddedLevelText(file), level, why)) {
            w.error = std::string(file) + ": " + why;
            return false;
        }
        themes[n] = levelBackdropTheme(n, level.theme);
        if (themes[n] < 0) {
            w.error = std::string(file) + ": theme '" + level.theme + "' is none of";
            for (int t = 0; t < BACKDROP_THEMES; t++)
                w.error += std::string(t ? ", " : " ") + backdropThemeWord(t);
            return false;
        }
    }
    return true;
}

// The shared rectangles and, per level, the full and simple element sets with their pictures: each level's
// backdrop in its theme. The levels are drawn side by side; each writes files of its own.
bool writeParallax(Writer& w)
{
    int themes[STORY_LEVELS + 1];
    if (!backdropThemes(w, themes))
        return false;
    if (!writeParallaxRectFile(w.path("Parallax/ParallaxData.bin").c_str(), backdropRects()))
        return w.fail("Parallax/ParallaxData.bin");
    auto level = [&w, &themes](int n) {
        for (bool simple : {false, true}) {
            if (simple && n == 0)
                break; // the lessons always use the full set
            const Backdrop b = levelBackdrop(n, themes[n], simple);
            const std::string data =
                numbered(simple ? "Parallax/parallaxSimpleData%d.bin" : "Parallax/parallaxData%d.bin", n);
            const std::string picture =
                numbered(simple ? "Parallax/parallaxSimpleLevel_%d.png" : "Parallax/parallaxLevel_%d.png", n);
            if (!writeParallaxElementFile(w.path(data).c_str(), b.elements))
                return data;
            if (!writeDrawnPng(w.path(picture).c_str(), b.picture))
                return picture;
        }
        return std::string();
    };
    std::vector<std::future<std::string>> levels;
    for (int n = 0; n <= STORY_LEVELS; n++)
        levels.push_back(std::async(std::launch::async, level, n));
    bool ok = true;
    for (auto& l : levels) {
        std::string failed = l.get();
        if (!failed.empty() && ok)
            ok = w.fail(failed);
    }
    return ok;
}

bool writeLevels(Writer& w)
{
    for (const LevelSource& src : demoLevels()) {
        LevelData level;
        const std::string& text = embeddedLevelText(src.file);
        if (text.empty()) {
            w.error = std::string("no level text ") + src.file;
            return false;
        }
        std::string why;
        if (!parseLevelText(text, level, why)) {
            w.error = std::string(src.file) + ": " + why;
            return false;
        }
        std::string family = src.family;
        std::string n = std::to_string(src.number);
        std::string map = "Maps/" + family + "mapData" + n + ".bin";
        std::string objects = "Objects/" + family + "objectData" + n + ".bin";
        std::string labels = "Labels/" + family + "labelData" + n + ".bin";
        if (!writeMapFile(w.path(map).c_str(), level.width, level.height, level.logical.data(), level.graphical.data()))
            return w.fail(map);
        if (!writeObjectFile(w.path(objects).c_str(), level.objects))
            return w.fail(objects);
        if (!writeLabelFile(w.path(labels).c_str(), level.labels))
            return w.fail(labels);
    }
    return true;
}

// A file of the machine copied into the tree as it is.
bool copyFile(Writer& w, const char* from, const std::string& relative)
{
    std::ifstream in(from, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        w.error = std::string("cannot read ") + from;
        return false;
    }
    return writeWholeFile(w.path(relative).c_str(), bytes.data(), bytes.size()) || w.fail(relative);
}

const FontFile& fontFile(const char* name)
{
    for (const FontFile& f : fontFiles())
        if (std::string(f.name) == name)
            return f;
    return fontFiles().front();
}

// The size of the bitmap font's type, texels: the game draws it at scales 0.4 to 1.2.
constexpr float BITMAP_FONT_SIZE = 28.0f;

bool writeFonts(Writer& w)
{
    // The TrueType font, which draws every character beyond ASCII (the Japanese texts whole), is IPAex Mincho
    // under the name the game opens; each font file and picture of a font lies beside its licence.
    const FontFile& japanese = fontFile("Japanese");
    const FontFile& book = fontFile("book face");
    if (!copyFile(w, japanese.path, "Fonts/GL-AntiquePlus.ttf") ||
        !copyFile(w, japanese.licence, "Fonts/GL-AntiquePlus-LICENSE.txt") ||
        !copyFile(w, book.licence, "Fonts/Pescadero24B-LICENSE.txt"))
        return false;
    Picture atlas;
    FontData font;
    buildBitmapFont(FACE_BOOK, BITMAP_FONT_SIZE, atlas, font);
    return w.png("Fonts/Pescadero24B.png", atlas) &&
        (writeFontDataFile(w.path("Fonts/Pescadero24B.data").c_str(), font) || w.fail("Fonts/Pescadero24B.data"));
}

// The in-game text tables of both languages.
bool writeTexts(Writer& w)
{
    return writeTextTableFile(w.path("Fonts/InGameText.txt").c_str(), inGameTextLines()) || w.fail("Fonts/InGameText.txt");
}

// The shared menu atlas of both languages and the controller pictures.
bool writeSharedAtlas(Writer& w)
{
    return w.png("controllers.png", controllersPicture()) &&
        w.bothLanguages("Screens/scr_01_global.png", globalAtlasPicture);
}

// The pause screen's three instruction pages.
bool writeInstructionPages(Writer& w)
{
    for (int i = 0; i < 3; i++)
        if (!w.bothLanguages(
                numbered("Screens/scr_1%d_inst.jpg", i), [i](int l) { return instructionPagePicture(i, l); }, true))
            return false;
    return true;
}

// The pages that end a run: the credits page, the novice ending and the results' unlock pages.
bool writeEndingPages(Writer& w)
{
    return w.bothLanguages("Screens/scr_07_credits.jpg", creditsPagePicture, true) &&
        w.bothLanguages("Screens/scr_08_easyend.jpg", easyEndPagePicture, true) &&
        w.bothLanguages("Screens/scr_98_rip.png", ripPicture);
}

bool writeMenuPictures(Writer& w)
{
    return w.bothLanguages("Screens/scr_02_main.png", mainAtlasPicture);
}

// The selection atlas of both languages (its art drawn once), and the rank letters of the normal set and of
// the bonus levels that bring their own.
bool writeSelectionPictures(Writer& w)
{
    const Picture art = selectionAtlasArt();
    if (!w.bothLanguages("Screens/scr_03_selection.png", [&art](int l) { return selectionAtlasPicture(art, l); }))
        return false;
    for (int set : {0, 12, 13, 14})
        if (!w.bothLanguages(numbered("LevelSpecific/ranks%d.png", set), [set](int l) { return ranksPicture(set, l); }))
            return false;
    return true;
}

// The title cards of levels first to last, exactly 1280 x 720: they are copied into textures of that size.
bool writeTitleCards(Writer& w, int first, int last)
{
    for (int level = first; level <= last; level++) {
        const Picture art = titleCardArt(level);
        if (!w.bothLanguages(
                numbered("Screens/scr_start_lv%d.jpg", level),
                [&](int l) { return titleCardPicture(art, level, l); }, true))
            return false;
    }
    return true;
}

// The results pages of levels first to last, and the second page after the last chapter of a part.
bool writeResultsPages(Writer& w, int first, int last)
{
    for (int level = first; level <= last; level++) {
        const Picture art = endPageArt(level, false);
        if (!w.bothLanguages(
                numbered("Screens/scr_end_lv%d.jpg", level),
                [&](int l) { return endPagePicture(art, level, l, false); }, true))
            return false;
        if (std::find(std::begin(SECOND_END_PICTURE), std::end(SECOND_END_PICTURE), level) == std::end(SECOND_END_PICTURE))
            continue;
        const Picture second = endPageArt(level, true);
        if (!w.bothLanguages(
                numbered("Screens/scr_end_b_lv%d.jpg", level),
                [&](int l) { return endPagePicture(second, level, l, true); }, true))
            return false;
    }
    return true;
}

// The gallery's plates, drawn side by side: most fill the screen at 1280 x 720; one tall and one very wide picture
// show both fits of the viewer and its panning in either direction.
bool writeGallery(Writer& w)
{
    std::vector<std::future<Picture>> pictures;
    for (int g = 0; g < GALLERY_PICTURES; g++)
        pictures.push_back(std::async(std::launch::async, galleryPicture, g));
    bool ok = true;
    for (int g = 0; g < GALLERY_PICTURES; g++) {
        Picture p = pictures[g].get(); // every one is waited for, also after a failure
        if (ok && !w.jpeg(numbered("Gallery/g_%d.jpg", g), p))
            ok = false;
    }
    return ok;
}

// The option pages and their atlas, the extras atlas and the tutorial sheet: steps of their own, as each takes
// a while to draw.
bool writeOptionPictures(Writer& w)
{
    return w.bothLanguages("Screens/scr_05_options.png", optionsAtlasPicture) &&
        w.bothLanguages("Screens/scr_06_optionsback.jpg", optionsBackPicture, true);
}

bool writeExtrasPictures(Writer& w) { return w.bothLanguages("Screens/scr_04_extra.png", extrasAtlasPicture); }

bool writeTutorialPictures(Writer& w) { return w.bothLanguages("Screens/tutorial.png", tutorialSheetPicture); }

// The cut-scenes and page turns, each encoded in a thread of its own.
bool writeVideos(Writer& w) { return writeMovies(w.path("Videos"), w.error); }

// The sound bank with its strings bank: every event the game looks up, with sounds made here.
bool writeSounds(Writer& w)
{
    SoundBankData bank;
    if (!gameSoundBank(bank, w.error))
        return false;
    return writeSoundBank(w.path("Master Bank.bank").c_str(), w.path("Master Bank.strings.bank").c_str(), bank) ||
        w.fail("Master Bank.bank");
}

} // namespace

const std::vector<ContentText>& builtTexts() { return textsSet; }

const std::vector<LevelSource>& demoLevels()
{
    static const std::vector<LevelSource> levels = [] {
        std::vector<LevelSource> v;
        for (int n = 1; n <= STORY_LEVELS; n++)
            v.push_back({"", n, STORY_TEXTS[n - 1]});
        for (int n = 1; n <= EASY_LEVELS; n++)
            v.push_back({"easy", n, NOVICE_TEXTS[n - 1]});
        for (int n = 0; n < LESSONS; n++)
            v.push_back({"tut", n, LESSON_TEXTS[n]});
        return v;
    }();
    return levels;
}

bool buildContentTree(const std::string& root, const ContentOptions& options, std::string& error)
{
    textsSet.clear();
    forgetGalleryPictures();
    Writer folders{root, "", {}};
    if (!typeReady(error))
        return false;
    if (!writeFolders(folders)) { // the folders every step writes into
        error = folders.error;
        return false;
    }
    using Step = bool (*)(Writer&);
    std::vector<Step> steps = {
        writeRendererPictures, // loading pictures, paper, flames, ring, film grain
        writeLevelPictures,    // sheets, tilesets, HUD, badges, labels
        writeSprites,          // frames.png with frameData.bin
        writeParallax,         // rectangles, element sets and their pictures
        writeGallery,          // the gallery's plates
        writeLevels,           // maps, objects and labels of every level and lesson
        writeFonts,            // the TrueType copy, the bitmap font, their licences
        writeTexts,            // InGameText.txt
        writeSharedAtlas,      // the shared menu atlas and the controller pictures
        writeInstructionPages, // the pause screen's instruction pages
        writeEndingPages,      // the credits page, the novice ending, the unlock pages
        writeMenuPictures,     // the other atlases and whole pages of both languages
        writeOptionPictures,   // the options atlas and the option pages
        writeExtrasPictures,   // the extras atlas
        writeTutorialPictures, // the tutorial sheet
        writeSelectionPictures, // the selection atlas and the rank letters
        // The level pages, the heaviest pictures, in two halves each so they draw side by side.
        [](Writer& w) { return writeTitleCards(w, 1, 8); },
        [](Writer& w) { return writeTitleCards(w, 9, 16); },
        [](Writer& w) { return writeResultsPages(w, 1, 8); },
        [](Writer& w) { return writeResultsPages(w, 9, 16); },
        writeSounds,           // the sound bank and its strings bank
    };
    if (options.videos)
        steps.push_back(writeVideos); // cut-scenes and page turns
    // Each step writes files of its own and shares nothing with the others but the gallery's plates (drawn once,
    // for the gallery and the extras' thumbnails alike), so they run side by side; their results are read back in
    // this order, so the first error and the list of texts do not depend on which step ends first.
    std::vector<Writer> writers(steps.size(), Writer{root, "", {}});
    std::vector<std::future<bool>> results;
    for (size_t i = 0; i < steps.size(); i++)
        results.push_back(std::async(std::launch::async, steps[i], std::ref(writers[i])));
    bool ok = true;
    for (size_t i = 0; i < steps.size(); i++)
        if (!results[i].get() && ok) {
            ok = false;
            error = writers[i].error;
        }
    for (const Writer& w : writers)
        textsSet.insert(textsSet.end(), w.texts.begin(), w.texts.end());
    return ok;
}

namespace {

constexpr const char* MANIFEST = "Content/.quorvane-content";

std::string stampFor(const ContentOptions& options)
{
    return std::string(contentBuilderStamp()) + (options.videos ? " videos" : " no-videos");
}

// True when the manifest names this stamp and every file it lists is there at its size.
bool treeIsCurrent(const std::string& root, const std::string& stamp)
{
    std::ifstream in(root + "/" + MANIFEST);
    std::string line;
    if (!std::getline(in, line) || line != stamp)
        return false;
    int files = 0;
    while (std::getline(in, line)) {
        size_t space = line.rfind(' ');
        if (space == std::string::npos)
            return false;
        std::error_code ec;
        auto size = std::filesystem::file_size(root + "/Content/" + line.substr(0, space), ec);
        if (ec || std::to_string(size) != line.substr(space + 1))
            return false;
        files++;
    }
    return files > 0;
}

bool writeManifest(const std::string& root, const std::string& stamp)
{
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    std::error_code ec;
    const fs::path content = fs::path(root) / "Content";
    for (auto it = fs::recursive_directory_iterator(content, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::string relative = fs::relative(it->path(), content, ec).generic_string();
        if (relative == ".quorvane-content")
            continue;
        lines.push_back(relative + " " + std::to_string(it->file_size(ec)));
    }
    if (ec)
        return false;
    std::sort(lines.begin(), lines.end());
    std::string text = stamp + "\n";
    for (const std::string& l : lines)
        text += l + "\n";
    // Written last and whole: a tree whose building was cut short has no manifest.
    std::string path = root + "/" + MANIFEST, temporary = path + ".tmp";
    return writeWholeFile(temporary.c_str(), text.data(), text.size()) &&
        std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace

bool contentTreeCurrent(const std::string& root)
{
    return treeIsCurrent(root, stampFor(ContentOptions{true})) || treeIsCurrent(root, stampFor(ContentOptions{false}));
}

bool ensureContentTree(const std::string& root, const ContentOptions& options, std::string& error, bool* built)
{
    if (built)
        *built = false;
    if (!makeDirectories(root)) {
        error = "cannot make the folder " + root;
        return false;
    }
    std::string lockPath = root + "/.quorvane-content.lock";
    int lock = ::open(lockPath.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        error = "cannot lock " + lockPath;
        if (lock >= 0)
            ::close(lock);
        return false;
    }
    const std::string stamp = stampFor(options);
    bool ok = true;
    if (!treeIsCurrent(root, stamp)) {
        std::remove((root + "/" + MANIFEST).c_str());
        ok = buildContentTree(root, options, error);
        if (ok && !writeManifest(root, stamp)) {
            error = "cannot write " + root + "/" + MANIFEST;
            ok = false;
        }
        if (built)
            *built = ok;
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return ok;
}

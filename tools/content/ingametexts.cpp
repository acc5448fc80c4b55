// The in-game text tables in English and Japanese: what each blood badge is given for, the story the cut-scenes
// tell, the credits with the libraries and fonts the game and its builder use and their licences, and the
// captions of the extras pages. The pages compose some captions with a number, so those are written to be read
// round it.
#include "content/ingametexts.h"

#include "content/texts.h"

#include <cstdio>

namespace {

// Builds the lines of the in-game text table, English first and Japanese second in each block. The
// entry point makes each badge twice, once for its titles and once for its description, and
// badge() sends an id to the maker for its range. Level names come from the shared texts by key,
// while the other wording is held here, chosen by language, 0 or 1. Japanese badge lines then pass
// through fullWidth; the scenes, credits and captions go out as written. The lines carry no keys,
// only their order, so a change in these counts moves every later block.
constexpr int BADGES = 157, CUT_SCENES = 8, CREDIT_LIST = 248, MISC_TEXTS = 26;
// Chapters are levels 1 to 11 and bonus levels 12 to 16. Tables sized LEVELS + 1 leave entry 0
// unused, so that the level number is itself the index.
constexpr int LEVELS = 16;

// A level's name, as every picture that names it writes it.
std::string levelName(int language, int level)
{
    // Level 3 in Japanese asks for the key levels.name3 with language 1. The key is a temporary
    // string, but it lives until the whole return expression is done, so the pointer holds through
    // the call.
    return text(("levels.name" + std::to_string(level)).c_str(), language);
}

// The time bonus of each level is earned within its limit (frames at 60 a second).
constexpr int TIME_LIMIT[LEVELS + 1] = {0,     9000,  6300,  6300,  9000,  10800, 15300, 31500, 23400,
                                        22500, 25200, 23400, 24300, 19800, 36000, 18000, 25200};

// Minutes and seconds, cut down and not rounded: 6300 frames give 6300 / 3600 = 1 and 6300 / 60 %
// 60 = 105 % 60 = 45, so 1:45. The seconds always take two figures, as in 5:00 for 18000 frames.
std::string minutes(int frames)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", frames / 3600, frames / 60 % 60);
    return buf;
}

// What one badge says: two title lines and three description lines. The makers fill just the lines
// they need. The rest stay empty strings and are still written out, so a badge always takes two
// strings in the titles block and three in the descriptions block.
struct Badge {
    std::string title[2];
    std::string about[3];
};

// The seven badges every level has, by slot: finished in standard mode, every foe, every page, no death, rank A
// or better, rank S, the time bonus.
Badge levelBadge(int language, int level, int slot)
{
    // The level must be 1 to 16 and the slot 0 to 6, as both index tables without a check. The
    // limit is worked out for every slot, though only slot 6 uses it; for level 1 its 9000 frames
    // read 2:30.
    const std::string name = levelName(language, level), limit = minutes(TIME_LIMIT[level]);
    Badge b;
    b.title[0] = name;
    if (language == 0) {
        // The place in this list is the slot number, so its order must match the switch below, the
        // Japanese list and both lists in wholeTaleBadge.
        static const char* const SLOT[7] = {"Finished", "Every Foe", "Every Page", "Never Fallen", "Rank A",
                                            "Rank S", "Against the Clock"};
        b.title[1] = SLOT[slot];
        switch (slot) {
        // The comma binds looser than the assignments, so both lines are set before the break. The
        // third line stays empty in slots 0 to 5.
        case 0: b.about[0] = "Finish " + name, b.about[1] = "in standard mode."; break;
        case 1: b.about[0] = "Defeat every foe", b.about[1] = "in " + name + "."; break;
        case 2: b.about[0] = "Collect every page", b.about[1] = "of " + name + "."; break;
        case 3: b.about[0] = "Finish " + name, b.about[1] = "without dying once."; break;
        case 4: b.about[0] = "Finish " + name, b.about[1] = "with rank A or better."; break;
        case 5: b.about[0] = "Finish " + name, b.about[1] = "with rank S."; break;
        // Slot 6 arrives here, the one slot whose sentence needs a third line, in either language.
        default:
            b.about[0] = "Finish " + name, b.about[1] = "within " + limit + " and earn", b.about[2] = "its time bonus.";
        }
    } else {
        static const char* const SLOT[7] = {"クリア", "敵をすべて", "ページをすべて", "不屈", "ランクA", "ランクS",
                                            "時間との勝負"};
        b.title[1] = SLOT[slot];
        // The sentence order differs from the English: slot 0 names the mode first and the level
        // on its second line, while the other slots lead with the level.
        switch (slot) {
        case 0: b.about[0] = "通常モードで", b.about[1] = name + "をクリアする。"; break;
        case 1: b.about[0] = name + "の", b.about[1] = "敵をすべて倒す。"; break;
        case 2: b.about[0] = name + "の", b.about[1] = "ページをすべて集める。"; break;
        case 3: b.about[0] = name + "を", b.about[1] = "一度も倒れずにクリア。"; break;
        case 4: b.about[0] = name + "を", b.about[1] = "ランクA以上でクリア。"; break;
        case 5: b.about[0] = name + "を", b.about[1] = "ランクSでクリア。"; break;
        // The limit still has plain ASCII figures and colon here; inGameTextLines widens them when
        // it writes the line.
        default: b.about[0] = name + "を" + limit + "以内に", b.about[1] = "クリアして、", b.about[2] = "タイムボーナスを得る。";
        }
    }
    return b;
}

// Each of the seven slots earned on every story level.
Badge wholeTaleBadge(int language, int slot)
{
    // Reached for ids 105 to 111, with slots 0 to 6. The wording says eleven in both languages, so
    // it is tied to levels 1 to 11, the same levels that ids 28 to 104 cover (11 levels of 7 slots
    // are 77 ids).
    Badge b;
    if (language == 0) {
        static const char* const SLOT[7] = {"Finished", "Every Foe", "Every Page", "Never Fallen", "Rank A",
                                            "Rank S", "Against the Clock"};
        // Two lines for each slot, in the order of SLOT. The third description line stays empty
        // for all seven.
        static const char* const ABOUT[7][2] = {
            {"Finish all eleven story", "levels in standard mode."},
            {"Defeat every foe in all", "eleven story levels."},
            {"Collect every page of all", "eleven story levels."},
            {"Finish all eleven story", "levels without dying."},
            {"Rank A or better on all", "eleven story levels."},
            {"Rank S on all eleven", "story levels."},
            {"Earn the time bonus on all", "eleven story levels."},
        };
        b.title[0] = "The Whole Tale";
        b.title[1] = SLOT[slot];
        b.about[0] = ABOUT[slot][0], b.about[1] = ABOUT[slot][1];
    } else {
        static const char* const SLOT[7] = {"クリア", "敵をすべて", "ページをすべて", "不屈", "ランクA", "ランクS",
                                            "時間との勝負"};
        static const char* const ABOUT[7][2] = {
            {"物語の十一のレベルを", "通常モードでクリア。"},
            {"物語の十一のレベルで", "敵をすべて倒す。"},
            {"物語の十一のレベルで", "ページをすべて集める。"},
            {"物語の十一のレベルを", "一度も倒れずにクリア。"},
            {"物語の十一のレベルを", "ランクA以上でクリア。"},
            {"物語の十一のレベルを", "ランクSでクリア。"},
            {"物語の十一のレベルで", "タイムボーナスを得る。"},
        };
        b.title[0] = "物語のすべて";
        b.title[1] = SLOT[slot];
        b.about[0] = ABOUT[slot][0], b.about[1] = ABOUT[slot][1];
    }
    return b;
}

// The badges awarded during play and in the lessons, ids 7 to 27 (0 to 6 are no badge: their texts stay empty).
Badge featBadge(int language, int id)
{
    // Language first, then one row for each id: a title and three description lines. Row 0 is id 7
    // and row 20 is id 27, so a row put in the middle would hand every later badge its neighbour's
    // text. Unused lines are written as empty strings because a left-out entry would be a null
    // pointer, and making a std::string from null is undefined.
    static const char* const FEATS[2][21][4] = {
        {
            {"Combo of Ten", "Raise your combo to 10,", "chaining hits and kills", "before it runs out."},
            {"Combo of Twenty", "Raise your combo to 20,", "chaining hits and kills", "before it runs out."},
            {"Combo of Thirty", "Raise your combo to 30,", "chaining hits and kills", "before it runs out."},
            {"Combo of Forty", "Raise your combo to 40,", "chaining hits and kills", "before it runs out."},
            {"Combo of Fifty", "Raise your combo to 50,", "chaining hits and kills", "before it runs out."},
            {"Combo of Sixty", "Raise your combo to 60,", "chaining hits and kills", "before it runs out."},
            {"From a Height", "Kill a stretch or a ghost", "with a long drop attack,", "falling from high above."},
            {"Two in the Air", "Finish two stretches by", "juggling them in slow time", "before you land."},
            {"Four in the Air", "Finish four stretches by", "juggling them in slow time", "before you land."},
            {"Stabby Rain", "Strike four stabbies with", "your drop attack before", "you land."},
            {"Sent Back Up", "Meet a stabby's dive with", "your up attack and bounce", "it back into the air."},
            {"Bounced and Broken", "Kill a stabby while it", "flies from your bounce.", ""},
            {"Chain of Three", "Set off three bombers in", "one chain of blasts.", ""},
            {"Chain of Five", "Set off five bombers in", "one chain of blasts.", ""},
            {"Air Strike", "Punch a bomber as it flies", "while you are in the air", "yourself."},
            {"Held Aloft", "Finish a stretch in the air", "with your up attack.", ""},
            {"Slide Trip", "Trip a foe with a slide.", "", ""},
            {"Untouched", "Finish a level in standard", "mode without being hurt", "once."},
            {"Over the Spikes", "Dash across spikes.", "", ""},
            {"First Lessons", "Pass lessons 1 to 7.", "", ""},
            {"Every Lesson", "Pass all eleven lessons.", "", ""},
        },
        {
            {"コンボ10", "ヒットと撃破をつないで、", "コンボを10まで", "途切れさせずに伸ばす。"},
            {"コンボ20", "ヒットと撃破をつないで、", "コンボを20まで", "途切れさせずに伸ばす。"},
            {"コンボ30", "ヒットと撃破をつないで、", "コンボを30まで", "途切れさせずに伸ばす。"},
            {"コンボ40", "ヒットと撃破をつないで、", "コンボを40まで", "途切れさせずに伸ばす。"},
            {"コンボ50", "ヒットと撃破をつないで、", "コンボを50まで", "途切れさせずに伸ばす。"},
            {"コンボ60", "ヒットと撃破をつないで、", "コンボを60まで", "途切れさせずに伸ばす。"},
            {"高みから", "高く跳んでからの落下攻撃で", "ストレッチかゴーストを", "倒す。"},
            {"空中で二体", "着地する前に、スロー中の", "お手玉でストレッチを", "二体倒す。"},
            {"空中で四体", "着地する前に、スロー中の", "お手玉でストレッチを", "四体倒す。"},
            {"スタビーの雨", "着地する前に、落下攻撃で", "スタビーを四体打つ。", ""},
            {"打ち返し", "スタビーの急降下を", "上攻撃で受けて、", "空へ打ち返す。"},
            {"返り討ち", "打ち返して宙を飛ぶ", "スタビーを倒す。", ""},
            {"連鎖三つ", "ひと続きの爆発で", "ボマーを三体誘爆させる。", ""},
            {"連鎖五つ", "ひと続きの爆発で", "ボマーを五体誘爆させる。", ""},
            {"空対空", "自分も空中にいるとき、", "飛んでいるボマーを殴る。", ""},
            {"宙吊り", "上攻撃で、空中の", "ストレッチにとどめを刺す。", ""},
            {"足払い", "スライディングで", "敵をつまずかせる。", ""},
            {"無傷", "通常モードのレベルを", "一度も傷つかずにクリア。", ""},
            {"棘の上を", "棘の上をダッシュで", "駆け抜ける。", ""},
            {"はじめのレッスン", "レッスン1から7に", "合格する。", ""},
            {"すべてのレッスン", "十一のレッスンすべてに", "合格する。", ""},
        },
    };
    // The id must be 7 to 27, which badge() sees to: id 13 takes row 13 - 7 = 6, From a Height.
    // The second title line stays empty for these badges.
    const char* const* f = FEATS[language][id - 7];
    Badge b;
    b.title[0] = f[0];
    b.about[0] = f[1], b.about[1] = f[2], b.about[2] = f[3];
    return b;
}

// A story level finished in either mode (ids 147 to 156, levels 1 to 10).
Badge eitherModeBadge(int language, int level)
{
    // The first title line is the level's name, as on the level's seven other badges, so the
    // second line alone tells this one apart. Slot 0 of levelBadge asks for standard mode; this
    // badge takes novice as well.
    const std::string name = levelName(language, level);
    Badge b;
    b.title[0] = name;
    if (language == 0) {
        b.title[1] = "Walked Through";
        b.about[0] = "Finish " + name + " in", b.about[1] = "either mode, standard", b.about[2] = "or novice.";
    } else {
        b.title[1] = "踏破";
        b.about[0] = name + "を", b.about[1] = "通常か初心者か、", b.about[2] = "どちらかのモードでクリア。";
    }
    return b;
}

// Figures and capitals in a Japanese line written full-width, so that the game draws them with the line's own
// face on its baseline instead of the book face's raised ASCII.
std::string fullWidth(const std::string& s)
{
    // Goes byte by byte through UTF-8. The bytes of a Japanese character are all 0x80 or above, so
    // they fail every test below and are copied unchanged, as are small letters, spaces and
    // punctuation other than the colon. Level names inside a badge line are widened along with the
    // rest of it.
    std::string out;
    for (unsigned char ch : s) {
        if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || ch == ':') {
            // The full-width forms keep the order of ASCII, 0xFEE0 higher: the figure 0 (0x30)
            // gives 0xFF10, the colon (0x3A) gives 0xFF1A and the capital A (0x41) gives 0xFF21.
            const unsigned code = 0xFF00u + (ch - 0x20u); // U+FF10.. for figures, U+FF21.. for capitals
            // Three-byte UTF-8: the top four bits, then six, then six. For 0xFF10 the bytes are
            // 0xEF, 0xBC and 0x90, so each widened character grows from one byte to three.
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(ch);
        }
    }
    return out;
}

// Finds the maker for an id. The groups of seven start at multiples of 7, so id % 7 is the slot
// and id / 7 counts the groups. The ranges are tested before any maker is called because the
// makers index their tables unchecked.
Badge badge(int language, int id)
{
    if (id >= 7 && id <= 27)
        return featBadge(language, id);
    // Id 28 gives 28 / 7 - 3 = level 1, slot 0, and id 104 gives 14 - 3 = level 11, slot 6.
    if (id >= 28 && id <= 104)
        return levelBadge(language, id / 7 - 3, id % 7);
    if (id >= 105 && id <= 111)
        return wholeTaleBadge(language, id - 105);
    // The whole-tale group (105 / 7 = 15) lies between the two runs of levels, so 4 is taken off
    // here and not 3: id 112 gives 16 - 4 = level 12, slot 0, and id 146 gives 20 - 4 = level 16,
    // slot 6.
    if (id >= 112 && id <= 146)
        return levelBadge(language, id / 7 - 4, id % 7);
    // Id 147 is level 1 and id 156 is level 10; level 11 has no badge of this kind.
    if (id >= 147 && id <= 156)
        return eitherModeBadge(language, id - 146);
    // An empty Badge still yields its lines of empty strings, which keeps id 7 at place 7 of each
    // block.
    return {}; // ids 0 to 6: no badge has them
}

// The cut-scenes: 1 the intro before the main menu, 2 to 6 before levels 1, 2, 5, 8 and 11, 7 after the last
// level, before the credits, and 8 after them.
const char* const SCENE_TITLE[2][CUT_SCENES] = {
    {"The Last House", "Setting Out", "Under the Ice", "The Turning Wheels", "The Powder Mine", "The Lit Window",
     "The Heart", "The Way Home"},
    {"最後の家", "旅立ち", "氷の下へ", "回る歯車", "火薬の坑道", "灯る窓", "心臓", "帰り道"},
};
// Five lines for every scene, the shorter Japanese ones closed with an empty string. That string
// has to be written, since a left-out entry would be null and inGameTextLines makes a std::string
// of each. Entries count from 0, so scene 3 is entry 2.
const char* const SCENE_ABOUT[2][CUT_SCENES][5] = {
    {
        {"Night on the hill. In the last house", "a lamp still burns, and a girl in a red",
         "scarf cannot sleep. Far across the", "country of ink, the tower keeps its",
         "one window lit."},
        {"At first light she shuts the door", "behind her and walks down into the",
         "meadow. The pages turn at her back;", "the tower stands small and grey at",
         "the edge of the world."},
        {"The road climbs into the hills and", "down into the frozen caves. Her breath",
         "hangs in the lantern light, and", "something moves between the long",
         "blue icicles."},
        {"Past the sawmill the country turns", "into a machine. In the clockworks",
         "every wheel drives another, and the", "tower is nearer now: its window,",
         "she sees, is red."},
        {"Beyond the old fort the ground is", "hollow. She climbs down into the",
         "powder mine, where one spark is", "enough, and the dark is full of",
         "barrels and of things that wait."},
        {"At the top of the high tower the", "window stands open. The light she",
         "followed all this way is no lamp:", "it beats, slow and red, like a heart.",
         "She climbs in."},
        {"The heart is still. The pages settle", "and the ink runs quiet. In the window",
         "the light goes out at last, and the", "girl in the red scarf sits down to",
         "rest."},
        {"Morning. She walks back through the", "country she crossed, and it is only",
         "paper now. On the hill the last house", "waits with its door open, and the",
         "book closes behind her."},
    },
    {
        {"丘に夜が来た。最後の家には", "まだ灯りがともり、赤いスカーフの", "少女は眠れずにいる。インクの国の",
         "はるか向こうで、塔の窓がひとつ", "灯っている。"},
        {"夜明けに少女は戸を閉めて、", "草原へと下りていく。背後で", "ページがめくれ、塔は世界の端に",
         "小さく灰色に立っている。", ""},
        {"道は山へ入り、氷の洞窟へと", "下っていく。ランタンの光に", "息が白く浮かび、長く青い",
         "つららの間を、何かが動いた。", ""},
        {"製材所を過ぎると、国はひとつの", "機械になる。時計仕掛けの中では", "歯車が歯車を回す。塔は近づき、",
         "その窓が赤いことに、少女は", "気づく。"},
        {"古き砦の先、大地は空洞だった。", "火花ひとつで足りる火薬の坑道へ", "少女は下りていく。闇の中には",
         "樽と、じっと待つものたちがいる。", ""},
        {"高き塔の頂で、窓は開いていた。", "ここまで追ってきた光は、ランプ", "ではなかった。ゆっくりと赤く、",
         "心臓のように脈打っている。", "少女は窓をくぐる。"},
        {"心臓が止まった。ページは静まり、", "インクの流れも落ち着いた。窓の", "光がようやく消えて、赤いスカーフの",
         "少女は腰を下ろし、ひと息つく。", ""},
        {"朝。少女は越えてきた国を戻って", "いく。それはもう、ただの紙だ。", "丘の上では最後の家が戸を開けて",
         "待っている。少女の後ろで、", "本が閉じる。"},
    },
};

// The credits: the list the pages scroll (lines 0 to 247) and the closing block (248 to 252).
std::vector<std::string> credits(int language)
{
    std::vector<std::string> lines;
    auto add = [&](std::initializer_list<const char*> block) {
        // The blank line after a block is added here, so no block ends with its own. Empty strings
        // inside a block are blank lines within it, such as the one below a heading.
        for (const char* l : block)
            lines.push_back(l);
        lines.push_back("");
    };
    // The chapters or the bonus levels, each name after its numeral.
    auto addLevels = [&](const char* heading, int first, int last) {
        // Each numeral is filled with spaces to five characters, so every name follows the same
        // count of characters. The levels asked for must lie within 1 to 16.
        static const char* const NUMERAL[LEVELS + 1] = {"",      "I    ",  "II   ", "III  ", "IV   ", "V    ",
                                                        "VI   ", "VII  ",  "VIII ", "IX   ", "X    ", "XI   ",
                                                        "XII  ", "XIII ", "XIV  ", "XV   ", "XVI  "};
        lines.push_back(heading);
        lines.push_back("");
        // The last level is included: for chapters 1 to 11 the section is a heading, a blank,
        // eleven names and a blank, 14 lines.
        for (int level = first; level <= last; level++)
            lines.push_back(NUMERAL[level] + levelName(language, level));
        lines.push_back("");
    };
    if (language == 0) {
        add({"QUORVANE", "A Tale in Ink and Blood"});
        add({"Made by the Quorvane developers:", "the design, the program, the levels,", "the lessons, the pictures and the sounds."});
        add({"THE TALE", "", "Once, in a country of ink and paper,", "a girl in a red scarf set out from the",
             "last house on the hill, toward the far", "tower with its one lit window,",
             "fighting what the pages hold.", "The heart lies at the end of the road."});
        addLevels("THE CHAPTERS", 1, 11);
        // The numerals run on from the chapters, so the first bonus level is XII.
        addLevels("THE BONUS LEVELS", 12, LEVELS);
        add({"THE LESSONS", "", "Attack, Side Kick, Up Kick, Air Hit,", "Dash Attack, Duck, Checkpoint,",
             "Air Juggle, Drop Kill, Slide Trip", "and Bomb Punch."});
        // These names repeat SCENE_TITLE by hand, so a renamed scene has to be changed in both
        // places, and likewise in the Japanese block. The level names above follow the shared
        // texts by themselves.
        add({"THE SCENES", "", "The Last House, Setting Out,", "Under the Ice, The Turning Wheels,",
             "The Powder Mine, The Lit Window,", "The Heart and The Way Home."});
        add({"THE PICTURES", "", "Every picture in this book is drawn by the", "game's own content builder, in code, each time",
             "the game is built: paper and its grain, ink", "in an uneven hand, hatching for shade, and red",
             "for blood and for the girl's scarf.", "Nothing was fetched or copied but the fonts."});
        add({"THE SOUNDS", "", "Every sound and every tune is made by the", "content builder too, and kept as Ogg Vorbis.",
             "The cut-scenes are Ogg Theora films it writes."});
        // An entry is a name, its use and its licence, with a blank before the next. OpenGL, the
        // last, has no licence line.
        add({"THE GAME IS BUILT WITH", "", "SDL2", "windows, input, sound and the game controller", "zlib licence", "",
             "SDL2_ttf, with FreeType", "the TrueType letters", "zlib licence; FreeType under the FreeType Licence", "",
             "libogg, libvorbis and libtheora", "the sounds and the films", "BSD-style licences, Xiph.Org Foundation", "",
             "LodePNG", "the PNG pictures", "zlib licence", "", "libjpeg-turbo", "the JPEG pictures",
             "IJG licence and modified BSD licence", "", "stb", "pictures written and read", "public domain, or the MIT licence",
             "", "zlib", "compression", "zlib licence", "", "OpenGL", "through the drivers of the machine"});
        add({"THE BUILDER DRAWS WITH", "", "Cairo", "the ink, the paper and the shapes", "LGPL 2.1 or MPL 1.1", "",
             "Pango, with HarfBuzz and GLib", "the type of every page", "LGPL 2 or later; HarfBuzz MIT licence", "",
             "fontconfig", "the builder's own fonts, and no others", "MIT-style licence"});
        add({"THE FONTS", "", "EB Garamond", "the book face", "SIL Open Font License 1.1", "", "IPAex Mincho",
             "the Japanese texts", "IPA Font License Agreement v1.0", "", "DejaVu Sans", "the small figures",
             "the Bitstream Vera licence and the DejaVu changes,", "placed in the public domain"});
        add({"THE TESTS RUN ON", "", "GoogleTest and Google Benchmark", "BSD 3-clause licence", "",
             "every play is recorded one byte a step", "and replays exactly"});
        add({"THANKS", "", "To everyone who reads", "to the last page."});
    } else {
        // The same sections in the same order as in English, with their own line breaks. Credits
        // do not go through fullWidth, so figures and capitals appear just as they are typed here.
        add({"クオルヴェイン", "インクと血の物語"});
        add({"制作：クオルヴェインの開発者たち", "設計、プログラム、レベル、", "レッスン、絵と音のすべて。"});
        add({"物語", "", "むかし、インクと紙でできた国で、", "赤いスカーフの少女が丘のいちばん端の家を出た。",
             "窓がひとつだけ灯る遠い塔をめざし、", "ページに棲むものたちと戦いながら。", "道の果てには、心臓がある。"});
        addLevels("章", 1, 11);
        addLevels("ボーナスレベル", 12, LEVELS);
        add({"レッスン", "", "攻撃、横蹴り、蹴り上げ、空中攻撃、", "ダッシュ攻撃、しゃがみ、チェックポイント、",
             "空中お手玉、落下攻撃、スライディング、", "爆弾パンチ。"});
        add({"映像", "", "最後の家、旅立ち、氷の下へ、回る歯車、", "火薬の坑道、灯る窓、心臓、帰り道。"});
        add({"絵", "", "この本の絵はすべて、ゲームの", "コンテンツビルダーがビルドのたびに", "コードで描いています。",
             "紙とその質感、不揃いなインクの線、", "影のハッチング、そして血と少女の", "スカーフの赤。",
             "取り寄せたり写したりしたものは、", "フォントのほかにありません。"});
        add({"音", "", "音と曲もすべてコンテンツビルダーが作り、", "Ogg Vorbisで収めています。",
             "映像はビルダーが書くOgg Theoraです。"});
        add({"ゲームを支えるもの", "", "SDL2", "ウィンドウ、入力、音、コントローラー", "zlibライセンス", "",
             "SDL2_ttf と FreeType", "TrueTypeの文字", "zlibライセンス、FreeTypeはFreeType License", "",
             "libogg、libvorbis、libtheora", "音と映像", "BSD系ライセンス（Xiph.Org財団）", "", "LodePNG", "PNGの絵",
             "zlibライセンス", "", "libjpeg-turbo", "JPEGの絵", "IJGライセンスと修正BSDライセンス", "", "stb",
             "絵の書き出しと読み込み", "パブリックドメイン、またはMITライセンス", "", "zlib", "圧縮", "zlibライセンス", "",
             "OpenGL", "マシンのドライバーを通して"});
        add({"ビルダーが描くために", "", "Cairo", "インクと紙と形", "LGPL 2.1 または MPL 1.1", "",
             "Pango と HarfBuzz、GLib", "すべてのページの組版", "LGPL 2以降、HarfBuzzはMITライセンス", "", "fontconfig",
             "ビルダー自身のフォントだけを", "MIT系ライセンス"});
        add({"フォント", "", "EB Garamond", "本文の書体", "SIL Open Font License 1.1", "", "IPAex明朝", "日本語の文字",
             "IPAフォントライセンスv1.0", "", "DejaVu Sans", "小さな数字",
             "Bitstream Veraライセンスと、", "パブリックドメインとされたDejaVuの変更"});
        add({"テスト", "", "GoogleTest と Google Benchmark", "BSD 3条項ライセンス", "",
             "プレイはすべて1ステップ1バイトで記録され、", "そのとおりに再生されます"});
        add({"感謝", "", "最後のページまで", "読んでくれたすべての人へ。"});
    }
    // The list runs to line 247 (blank to the end), then the closing block round the two pictures. Its lines start
    // at fixed places left of the pictures' middle (x 551), so each is worded to the width that centres it there:
    // 135, 623, 257 and 633 units at the credits' scale of 0.75.
    if (lines.size() > size_t(CREDIT_LIST))
        std::fprintf(stderr, "the credits run past their %d lines\n", CREDIT_LIST);
    lines.resize(CREDIT_LIST);
    if (language == 0) {
        // The five closing lines keep the same order in both languages, because a line's index,
        // 248 to 252, is all that tells it from the others.
        lines.push_back("And here the book closes.");
        lines.push_back("Thanks, reader.");
        lines.push_back("This book was written, drawn and scored by its own code, page after page.");
        lines.push_back("The developers of Quorvane");
        lines.push_back("Every picture and every sound in it was made by the game itself, at build time.");
    } else {
        lines.push_back("これで本はおしまい。");
        lines.push_back("ご愛読ありがとう");
        lines.push_back("この本は、自らのコードで一行ずつ書かれ、描かれ、奏でられました。");
        lines.push_back("クオルヴェインの開発者たち");
        lines.push_back("この本の絵と音はすべて、ゲーム自身のコードが一から作りあげました。");
    }
    return lines;
}

// The extras pages' captions, by index (the pages say where each is shown; some are read round a number).
const char* const MISC[2][MISC_TEXTS] = {
    {
        "A token is in your hand:", "open a sealed level.", "Spend a token to open it.", "Rank", "Best score",
        "Best time", "Pages", "Pages", "Pages", "Pages", "Pages", "Earn", "more", "badges to win", "badge to win",
        "the next gallery key.", "You hold a gallery key:", "open a picture with it.", "This picture is locked.",
        "The next key comes with", "more badges.", "one more badge.", "Tokens for the bonus", "levels come on the way:",
        "set out on the first level.", "reach the fourth level.",
    },
    {
        "トークンを持っています：", "封印されたレベルを開こう。", "トークンを使って開く。", "ランク", "ベストスコア",
        "ベストタイム", "ページ", "ページ", "ページ", "ページ", "ページ", "", "ギャラリーの次の鍵まで",
        "集めるバッジは", "あと", "個", "鍵を持っています：", "絵をひとつ開けられます。", "バッジをあと",
        "個集めると", "次の鍵が", "手に入ります。", "ボーナスレベルを開く", "トークンは旅の途中に。",
        "最初のレベルを始めよう。", "四番目のレベルへ進もう。",
    },
};

} // namespace

std::vector<std::vector<std::string>> inGameTextLines()
{
    // The table holds 314 lines of badge titles, 314 of descriptions, 2 of scene titles, 80 of
    // scene descriptions, 506 of credits and 52 of captions, 1268 in all. The loops must keep this
    // order, as nothing in a line says which block it belongs to.
    std::vector<std::vector<std::string>> lines;
    // Used for the badge blocks only. English passes through unchanged.
    auto local = [](int language, const std::string& s) { return language == 1 ? fullWidth(s) : s; };
    for (int language = 0; language < 2; language++)
        for (int id = 0; id < BADGES; id++) {
            const Badge b = badge(language, id);
            lines.push_back({local(language, b.title[0]), local(language, b.title[1])});
        }
    for (int language = 0; language < 2; language++)
        for (int id = 0; id < BADGES; id++) {
            const Badge b = badge(language, id);
            lines.push_back({local(language, b.about[0]), local(language, b.about[1]), local(language, b.about[2])});
        }
    // The two pointers mark the start and end of one language's row, so its eight titles become a
    // single line of eight strings.
    for (int language = 0; language < 2; language++)
        lines.push_back(std::vector<std::string>(SCENE_TITLE[language], SCENE_TITLE[language] + CUT_SCENES));
    for (int language = 0; language < 2; language++)
        for (int v = 0; v < CUT_SCENES; v++)
            for (int k = 0; k < 5; k++)
                lines.push_back({SCENE_ABOUT[language][v][k]});
    for (int language = 0; language < 2; language++)
        for (const std::string& l : credits(language))
            lines.push_back({l});
    for (int language = 0; language < 2; language++)
        for (int k = 0; k < MISC_TEXTS; k++)
            lines.push_back({MISC[language][k]});
    return lines;
}

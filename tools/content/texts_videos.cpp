// The movies' words: the book's title over the intro, each scene's name and a line of its story.
#include "content/texts.h"

#include <iterator>

namespace {

// Gives the words of eight numbered scenes under keys built from the scene's number, English
// before Japanese. The numbering has gaps that a lookup must allow for: scene 1 has no name row,
// and scenes 6 to 8 have an "a" line but no "b". The lines also lean on each other: the window lit
// in scene1b is red in scene4b, beats in scene6a and goes out in scene7a, so a change to one may
// need the others changed too.
const Text TEXTS[] = {
    {"videos.title", "Quorvane", "クオルヴェイン"},
    {"videos.scene1a", "Night on the hill. In the last house a lamp still burns.",
     "丘に夜が来た。最後の家には、まだ灯りがともっている。"},
    {"videos.scene1b", "Far across the country of ink, the tower keeps its one window lit.",
     "インクの国のはるか向こうで、塔の窓がひとつ灯っている。"},
    {"videos.name2", "Setting Out", "旅立ち"},
    {"videos.scene2a", "At first light she walks down into the meadow.", "夜明けに、少女は草原へと下りていく。"},
    {"videos.scene2b", "The tower stands small and grey at the edge of the world.",
     "塔は世界の端に、小さく灰色に立っている。"},
    {"videos.name3", "Under the Ice", "氷の下へ"},
    {"videos.scene3a", "Her breath hangs in the lantern light.", "ランタンの光に、息が白く浮かぶ。"},
    {"videos.scene3b", "Something moves between the long blue icicles.", "長く青いつららの間を、何かが動いた。"},
    {"videos.name4", "The Turning Wheels", "回る歯車"},
    {"videos.scene4a", "In the clockworks every wheel drives another.", "時計仕掛けの中では、歯車が歯車を回す。"},
    {"videos.scene4b", "The tower is nearer now: its window, she sees, is red.",
     "塔は近づき、その窓が赤いことに少女は気づく。"},
    {"videos.name5", "The Powder Mine", "火薬の坑道"},
    {"videos.scene5a", "Beyond the old fort the ground is hollow.", "古い砦の先、大地は空洞だった。"},
    {"videos.scene5b", "Barrels in the dark, and things that wait.", "闇の中には、樽と、じっと待つものたち。"},
    {"videos.name6", "The Lit Window", "灯る窓"},
    {"videos.scene6a", "The light she followed is no lamp: it beats, slow and red, like a heart.",
     "追ってきた光はランプではなかった。赤く、心臓のように脈打っている。"},
    {"videos.name7", "The Heart", "心臓"},
    {"videos.scene7a", "The heart is still. In the window the light goes out at last.",
     "心臓が止まった。窓の光が、ようやく消える。"},
    {"videos.name8", "The Way Home", "帰り道"},
    {"videos.scene8a", "On the hill the last house waits with its door open.",
     "丘の上では、最後の家が戸を開けて待っている。"},
    {"videos.end", "The End", "おわり"},
};

} // namespace

// The row count is taken from the array at compile time, so a row added above is counted without a
// second edit here.
extern const TextTable TEXTS_VIDEOS = {TEXTS, std::size(TEXTS)};

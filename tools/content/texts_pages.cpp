// The words of the whole pages: the credits page, the novice ending and the results' three unlock pages.
#include "content/texts.h"

#include <iterator>

namespace {

// Some of these texts quote words from other tables and must change with them: easyend_more names
// the Standard tale as main.standard does, and the hints for the key and the token send the player
// to the Extras of main.extras, in Japanese inside quotation marks. The three unlock pages follow
// one pattern, a title, a text and a hint under rip_lesson, rip_key and rip_token, so a fourth
// kind would need three rows.
const Text TEXTS[] = {
    {"pages.credits_title", "Here Ends the Tale", "物語はここに終わる"},
    {"pages.credits_words", "The window at the top of the tower is dark now. The pages lie still.",
     "塔のいちばん上の窓は、もう暗い。ページは静かに閉じている。"},
    {"pages.easyend_title", "The Gentler Tale Is Told", "やさしい物語の終わり"},
    {"pages.easyend_subtitle", "The tenth chapter closes at the tower's door", "第十章は、塔の扉の前で幕を閉じる"},
    {"pages.easyend_caption", "Dawn at the foot of the High Tower.", "夜明け、高い塔のふもとで。"},
    {"pages.easyend_left",
     "She crossed the meadow and the caves, the thorn wood and the mill, the marsh, the fort and the mine, "
     "and came at last to the tower with its one lit window.",
     "少女は草原を越え、洞窟を抜け、茨の森も製材所も、沼も砦も鉱山も越えて、ついに窓がひとつ灯る塔へたどり着いた。"},
    {"pages.easyend_right",
     "The door stands open. What waits above it, and the heart at the end of the book, belong to the whole tale.",
     "扉は開いている。その上で待つものも、本の終わりにある心臓も、すべての物語の中にある。"},
    {"pages.easyend_more", "Play the Standard tale to read it to its end.", "「通常」の物語で、最後まで読みすすめよう。"},
    {"pages.rip_lesson_title", "A New Lesson", "新しい練習"},
    {"pages.rip_lesson_text", "A lesson has opened on the chapter list: learn a new move in its quiet rooms.",
     "章の一覧で新しい練習が開きました。静かな部屋で、新しい技を身につけましょう。"},
    {"pages.rip_lesson_hint", "Find it on the row of lessons at the top of the list.", "一覧のいちばん上、練習の列にあります。"},
    {"pages.rip_key_title", "A Gallery Key", "ギャラリーの鍵"},
    {"pages.rip_key_text", "Blood badges have earned you a key: it uncovers one picture of the gallery.",
     "血のバッジが鍵になりました。ギャラリーの絵を一枚ひらくことができます。"},
    {"pages.rip_key_hint", "Spend it in the Extras, on the gallery page.", "「おまけ」のギャラリーで使いましょう。"},
    {"pages.rip_token_title", "A Bonus Chapter Token", "ボーナス章の証"},
    {"pages.rip_token_text", "This seal opens one of the bonus chapters, far from the main road.",
     "この封印で、本筋から離れたボーナス章をひとつ開くことができます。"},
    {"pages.rip_token_hint", "Spend it in the Extras, on the bonus chapters page.", "「おまけ」のボーナス章のページで使いましょう。"},
};

} // namespace

// The 17 rows are 2 for the credits, 6 for the novice ending and 9 for the unlock pages. The count
// is taken from the array, so it cannot fall out of step with them.
extern const TextTable TEXTS_PAGES = {TEXTS, std::size(TEXTS)};

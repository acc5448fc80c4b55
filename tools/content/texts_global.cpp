// The shared atlas's words: the keys' names, the stamps, the questions of the option pages, the name entry, the
// chapter list's start-or-load question, the quit page's caption and the credits' closing picture.
#include "content/texts.h"

#include <iterator>

namespace {

const Text TEXTS[] = {
    // The names printed on the keys themselves, the same on both languages' keyboards.
    {"global.key_space", "Space", "Space"},
    {"global.key_escape", "Esc", "Esc"},
    {"global.key_shift", "Shift", "Shift"},
    {"global.key_enter", "Enter", "Enter"},
    {"global.name_done", "Done", "決定"},
    {"global.name_cancel", "Cancel", "やめる"},
    {"global.bonus", "BONUS", "ボーナス"},
    {"global.new", "NEW", "新着"},
    {"global.delete_question", "Delete all saved progress?", "セーブデータをすべて消去しますか？"},
    {"global.delete_note", "Every open chapter, lesson, badge and best result will be lost.",
     "開いた章も練習も、バッジも最高記録も、すべて失われます。"},
    {"global.resolution_question", "Keep this screen setting?", "この画面設定のままにしますか？"},
    // The second line of the resolution question, either side of the seconds the game counts down.
    {"global.resolution_before", "It changes back in", "あと"},
    {"global.resolution_after", "seconds.", "秒で元の設定に戻ります。"},
    {"global.name_title", "Your Name", "名前を入力"},
    {"global.start_continue", "Go on from your checkpoint", "チェックポイントから続ける"},
    {"global.start_again", "Begin the chapter anew (the checkpoint is lost)", "章を最初から始める（チェックポイントは消えます）"},
    {"global.start_back", "Back to the chapters", "章の一覧に戻る"},
    {"global.quit_caption", "The lamp in the last house burns low.", "丘の端の家で、灯りが小さくなっていく。"},
    {"global.credits_caption", "And she walked home at dawn.", "そして少女は、夜明けの道を家へ帰った。"},
};

} // namespace

extern const TextTable TEXTS_GLOBAL = {TEXTS, std::size(TEXTS)};

// The pause screen's words: its title, its five items, and the exit and restart questions.
#include "content/texts.h"

#include <iterator>

namespace {

// Six labels serve the five items, because exit_save and exit are two wordings of leaving. The
// note exit_save_note promises a kept checkpoint, so it suits only the leaving that saves; exit
// has no note of its own.
const Text TEXTS[] = {
    {"pause.title", "Paused", "一時停止"},
    {"pause.resume", "Resume", "再開する"},
    {"pause.options", "Options", "設定"},
    {"pause.instructions", "How to Play", "操作説明"},
    {"pause.exit_save", "Save and Leave", "保存して中断"},
    {"pause.exit", "Leave", "中断"},
    {"pause.restart", "Restart Chapter", "最初からやり直す"},
    {"pause.exit_question", "Leave this chapter?", "この章を中断しますか？"},
    {"pause.exit_save_note", "Your last checkpoint is kept, to go on from it later.",
     "最後のチェックポイントは保存され、次はそこから続けられます。"},
    {"pause.restart_question", "Start this chapter again from its beginning?", "この章を最初からやり直しますか？"},
    {"pause.restart_note", "The checkpoints made on the way are lost.", "途中のチェックポイントは失われます。"},
};

} // namespace

// The table covers the items, both questions and their notes, 11 rows in all.
extern const TextTable TEXTS_PAUSE = {TEXTS, std::size(TEXTS)};

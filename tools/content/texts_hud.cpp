// The HUD's words: the checkpoint signs, the meter's banner, the replay caption and the combo banners.
#include "content/texts.h"

#include <iterator>

namespace {

const Text TEXTS[] = {
    {"hud.checkpoint_blocked", "No checkpoint here", "記録できない"},
    {"hud.checkpoint_made", "Checkpoint!", "記録完了！"},
    {"hud.power_full", "Power full", "力が満ちた"},
    {"hud.replay", "Watching a replay", "リプレイ再生中"},
    {"hud.enter", "Enter", "Enter"},
    // The combo banners, one for each band of the multiplier from 3 up; capitals, so that they sit in their
    // strips without descenders.
    {"hud.shout0", "GOOD", "いいぞ"},
    {"hud.shout1", "FINE", "見事"},
    {"hud.shout2", "GRAND", "あっぱれ"},
    {"hud.shout3", "SPLENDID", "華麗"},
    {"hud.shout4", "SUPERB", "絶妙"},
    {"hud.shout5", "MARVELLOUS", "圧巻"},
    {"hud.shout6", "GLORIOUS", "壮絶"},
    {"hud.shout7", "MAGNIFICENT", "無双"},
    {"hud.shout8", "SUBLIME", "神業"},
    {"hud.shout9", "LEGENDARY", "伝説"},
    {"hud.shout10", "MYTHICAL", "神話の域"},
    {"hud.shout11", "UNSTOPPABLE", "止められない"},
    {"hud.shout12", "IMMORTAL", "不滅"},
};

} // namespace

extern const TextTable TEXTS_HUD = {TEXTS, std::size(TEXTS)};

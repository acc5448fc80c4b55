// The extras atlas's words: the toolbar and its tabs, the counters' captions, the prompts, the sealed bonus
// levels, the gallery caption box and the artists' panels.
#include "content/texts.h"

#include <iterator>

namespace {

// Pairs each key of the extras screen with its English and Japanese words, as constant data that
// text() reaches through the index in texts.cpp. Lookup is by the whole key, so the order of the
// rows has no effect on it. The three fields of a row have the same type, so the compiler accepts
// a row with its languages swapped. An artist takes two rows, the name and the same key with
// "_about". Their numbers have gaps: 2 is followed by 5 and 14 by 17, so text("extras.artist3", 0)
// returns "[extras.artist3]" and records that key as missing.
const Text TEXTS[] = {
    {"extras.title", "Extras", "おまけ"},
    {"extras.tab0", "Bonus levels", "ボーナスレベル"},
    {"extras.tab1", "Badges", "バッジ"},
    {"extras.tab2", "Gallery", "ギャラリー"},
    {"extras.tab3", "Scenes", "映像"},
    {"extras.scenes_heading", "The Scenes of the Book", "この本の映像"},
    {"extras.scenes_note", "Each one you have reached, to watch again.", "たどり着いた場面を、もう一度。"},
    {"extras.tab4", "Credits", "クレジット"},
    {"extras.tokens", "Tokens", "トークン"},
    {"extras.keys", "Keys", "鍵"},
    {"extras.scores", "Scores", "ランキング"},
    {"extras.badge_count", "Badges earned", "集めたバッジ"},
    {"extras.unlock", "Open", "開く"},
    {"extras.view", "View", "見る"},
    {"extras.play", "Play", "遊ぶ"},
    {"extras.sealed", "Sealed", "封印"},
    {"extras.sealed_note", "A token opens it.", "トークンで開く"},
    {"extras.no_token", "No token", "トークンなし"},
    {"extras.zoom", "Zoom", "拡大・縮小"},
    {"extras.hide", "Hide this", "隠す"},
    {"extras.back", "Back", "戻る"},

    // The artists of the gallery, one panel each, named as the gallery's credit table names them.
    {"extras.artist0", "Ada Winterbourne", "エイダ・ウィンターボーン"},
    {"extras.artist0_about", "Pen and iron-gall ink in long, patient hatching; her skies are never empty.",
     "ペンと没食子インクの、長く根気のいるハッチング。彼女の空はいつも何かで満ちている。"},
    {"extras.artist1", "Bram Okonkwo-Hale", "ブラム・オコンクォ＝ヘイル"},
    {"extras.artist1_about", "Brush and wash. Bram draws the creatures of the pages, most often from below.",
     "筆と淡彩。ページに棲む生き物たちを、たいてい下から見上げて描く。"},
    {"extras.artist2", "Celia Moravec", "シーリア・モラヴェッツ"},
    {"extras.artist2_about", "A fine etched line and deep black shadow; she works small, and slowly.",
     "細いエッチングの線と深い黒の影。小さな画面に、ゆっくりと。"},
    {"extras.artist5", "Dario Lindqvist", "ダリオ・リンドクヴィスト"},
    {"extras.artist5_about", "Charcoal rubbed into the grain, then lifted out again with a crust of bread.",
     "紙目に擦りこんだ木炭を、パンのかけらで拭い取って光を描く。"},
    {"extras.artist6", "Esme Tanaka-Reyes", "エズメ・タナカ＝レイエス"},
    {"extras.artist6_about", "Sumi ink on thin paper, with a single stroke of red in every picture.",
     "薄い紙に墨。どの絵にも、赤をひと筆だけ。"},
    {"extras.artist7", "Fen Abernathy", "フェン・アバナシー"},
    {"extras.artist7_about", "Woodcuts, cut against the grain and printed by hand on a kitchen table.",
     "木目に逆らって彫り、台所のテーブルで手刷りした木版画。"},
    {"extras.artist8", "Greta Solberg", "グレタ・ソルベルグ"},
    {"extras.artist8_about", "Pencil studies for the book, kept because they were better than the plates.",
     "本のための鉛筆の習作。仕上げた図版よりも良かったので残された。"},
    {"extras.artist9", "Hollis Varga", "ホリス・ヴァルガ"},
    {"extras.artist9_about", "Ink and white gouache on toned paper, lit from one side only.",
     "色紙にインクと白のガッシュ。光はいつも片側からだけ。"},
    {"extras.artist10", "Iris Nakamura", "アイリス・ナカムラ"},
    {"extras.artist10_about", "A dip pen and a single brush, on paper she makes herself.",
     "つけペンと一本の筆。紙は自分で漉いたもの。"},
    {"extras.artist11", "Jonah Pelletier", "ジョナ・ペルティエ"},
    {"extras.artist11_about", "Lithographs from two stones: a black, and a red that has faded.",
     "二枚の石から刷ったリトグラフ。黒と、色あせた赤。"},
    {"extras.artist12", "Kira Halloway", "キラ・ハロウェイ"},
    {"extras.artist12_about", "Scratchboard: white lines cut one by one out of a black ground.",
     "スクラッチボード。黒い地から白い線を一本ずつ削り出す。"},
    {"extras.artist13", "Lev Marchetti", "レフ・マルケッティ"},
    {"extras.artist13_about", "Quill and sepia, drawn standing up at a tall desk by a window.",
     "羽根ペンとセピア。窓辺の高い机に向かい、立ったまま描く。"},
    {"extras.artist14", "Mina Osei", "ミナ・オセイ"},
    {"extras.artist14_about", "Stippling, dot after dot; a single plate can take her a season.",
     "点描。点を重ねて、一枚にひと季節かけることもある。"},
    {"extras.artist17", "Nils Ferreira", "ニルス・フェレイラ"},
    {"extras.artist17_about", "Ink wash in many thin layers, each laid down once the last is dry.",
     "薄い墨を何層も。前の層が乾くのを待って、次を重ねる。"},
    {"extras.artist18", "Odile Castellane", "オディール・カステラン"},
    {"extras.artist18_about", "Silverpoint, whose lines no eraser can take back.",
     "シルバーポイント。その線は、どんな消しゴムでも消せない。"},
    {"extras.plate", "Plate", "図版"},
    {"extras.plates", "Plates", "図版"},
};

} // namespace

// A const object at namespace scope is private to its file by default, so extern is needed for the
// build's list of tables to link to this one. The rows themselves stay in the unnamed namespace,
// which lets texts_dialog.cpp use the name TEXTS too without a clash. std::size takes the count
// from the array at compile time: adding a row raises it by one, and the loop in texts.cpp that
// runs while i < count picks the row up with no other edit. Table and rows are built from
// constants alone, so they are ready before any code runs at start-up.
extern const TextTable TEXTS_EXTRAS = {TEXTS, std::size(TEXTS)};

// The bonus sets' looks.
#include "content/spriteart.h"

Picture drawInkwellFrame(const SpriteFrame& f, int w, int h) { return kindArt(f.kind).draw(f, w, h); }
Picture drawLanternFrame(const SpriteFrame& f, int w, int h) { return kindArt(f.kind).draw(f, w, h); }
Picture drawMarginsFrame(const SpriteFrame& f, int w, int h) { return kindArt(f.kind).draw(f, w, h); }
Picture drawBinderyFrame(const SpriteFrame& f, int w, int h) { return kindArt(f.kind).draw(f, w, h); }
Picture drawLastPageFrame(const SpriteFrame& f, int w, int h) { return kindArt(f.kind).draw(f, w, h); }

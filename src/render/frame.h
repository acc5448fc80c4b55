// Frame composition: the layers of one drawn frame of play.
#pragma once

void render();

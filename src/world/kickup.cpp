// Blood kicked up from stained floors.
#include "world/kickup.h"

#include "effects/particle.h"
#include "render/tilemap.h"
#include "world/registry.h"

namespace {

constexpr int32_t STAINED_PICTURE = 201; // pictures from here on are floors stained with blood

} // namespace

void aiKickUpBlood(AiAgent* a, float vx, float vy)
{
    if (!a->onFloor || a->inFloor)
        return;
    int32_t column = worldTrunc(a->x) >> TILE_SHIFT, row = (worldTrunc(a->y) >> TILE_SHIFT) + 1;
    if (mapTilePicture(column, row) >= STAINED_PICTURE)
        addParticle(PARTICLE_BLOOD_SPRAY, nullptr, a->x, a->y, vx, vy);
}

void aiKickUpMoreBlood(AiAgent* a, float vx, float vy)
{
    for (int i = 0; i < 3; i++)
        aiKickUpBlood(a, vx, vy);
}

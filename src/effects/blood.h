// Blood: the bits that fly, drip, run down walls and stain the tiles they strike, the spark, and the
// emitters that spray blood bits for a few steps.
#pragma once
#include <cstdint>

#include "effects/particlepool.h"

// The bit routines, run once per step with the bit and its slot in its pool.
void fnBITTYPE_BLOOD_REG(ParticleBit* b, int32_t slot);
void fnBITTYPE_BLOOD_DRIP_REG(ParticleBit* b, int32_t slot);
void fnBITTYPE_BLOOD_WALL_REG(ParticleBit* b, int32_t slot);
void fnBITTYPE_SPARK_REG(ParticleBit* b, int32_t slot);
void fnBITTYPE_GIRL_BLOOD_REG(ParticleBit* b, int32_t slot);
void fnBITTYPE_GIRL_BLOOD_DRIP_REG(ParticleBit* b, int32_t slot);
void fnBITTYPE_GIRL_BLOOD_WALL_REG(ParticleBit* b, int32_t slot);

// Runs the routine of every live bit of bit1 and then of bit2, each pool in slot order.
void stepBitPools();

// The emitter routines (WBLOOD: the girl's blood), run once per step.
void fnEMITTER_BLOOD_STREAM(ParticleEmitter* e);
void fnEMITTER_BLOOD_BURST(ParticleEmitter* e);
void fnEMITTER_BLOOD_GIBSTREAM(ParticleEmitter* e);
void fnEMITTER_BLOOD_GIBBURST(ParticleEmitter* e);
void fnEMITTER_BLOOD_SPIKESIDEBURST(ParticleEmitter* e);
void fnEMITTER_BLOOD_SPIKEUDBURST(ParticleEmitter* e);
void fnEMITTER_BLOOD_GENERALBURST(ParticleEmitter* e);
void fnEMITTER_BLOOD_DOWNGUSH(ParticleEmitter* e);
void fnEMITTER_BLOOD_SIDEGUSH(ParticleEmitter* e);
void fnEMITTER_BLOOD_SAW(ParticleEmitter* e);
void fnEMITTER_WBLOOD_STREAM(ParticleEmitter* e);
void fnEMITTER_WBLOOD_BURST(ParticleEmitter* e);
void fnEMITTER_WBLOOD_SPIKESIDEBURST(ParticleEmitter* e);
void fnEMITTER_WBLOOD_SPIKEUDBURST(ParticleEmitter* e);
void fnEMITTER_WBLOOD_GENERALBURST(ParticleEmitter* e);
void fnEMITTER_WBLOOD_GENERALBURST2(ParticleEmitter* e);
void fnEMITTER_WBLOOD_DOWNGUSH(ParticleEmitter* e);
void fnEMITTER_WBLOOD_SIDEGUSH(ParticleEmitter* e);
void fnEMITTER_WBLOOD_SAW(ParticleEmitter* e);

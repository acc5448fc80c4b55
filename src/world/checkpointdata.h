// The world's part of the checkpoint file: the restore point as a payload of agent records.
#pragma once
#include <cstddef>
#include <cstdint>

// The checkpoint payload: i32 count, then one record per agent in id order (the fields AGENT_FIELDS marks for
// it), little-endian. Its length in bytes, 4 + 245 per agent.
int32_t aiSaveCheckpointDataLen();
// The level score saved with the restore point, which the file keeps beside the payload.
int32_t aiCheckpointScore();
// Writes the payload of the restore point into out (aiSaveCheckpointDataLen bytes).
void aiSaveCheckpointData(uint8_t* out);
// Reads a payload and the score stored beside it into a staging copy and checks all of it against the level
// just built: the count, each record's references and every number against the range its row of AGENT_FIELDS
// gives, and the score within SCORE_LIMIT. False with the reason, leaving the restore point as it was.
bool aiLoadCheckpointData(const uint8_t* data, size_t size, int32_t score, char* reason, size_t reasonSize);
// The staged payload becomes the restore point, with its score; nothing when none is staged.
void aiCommitCheckpointData();

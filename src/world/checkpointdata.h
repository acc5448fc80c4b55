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
// Reads a payload into a staging copy and checks all of it against the level just built: the count, each
// record's id, kind, references, action, frame, path index and numbers. False with the reason, leaving the
// restore point as it was.
bool aiLoadCheckpointData(const uint8_t* data, size_t size, char* reason, size_t reasonSize);
// The staged payload becomes the restore point, with the score stored beside it.
void aiCommitCheckpointData(int32_t backupScore);

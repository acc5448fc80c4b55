// The checkpoint files in the save folder.
#pragma once

void initCheckpointFile();

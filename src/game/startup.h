// Start-up and shut-down of the whole program.
#pragma once

void init();
void cleanup();

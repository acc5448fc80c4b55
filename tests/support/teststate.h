// What every test starts from, whatever ran before it in the same process: the state a test leaves behind is
// put back before the next one begins, so a test program passes whole and in any order as it does one test per
// process.
#pragma once

// Puts back, in this order: the environment the program was started with; a fresh per-user folder (freshHome)
// with the content folder beside the program and the log's once-per-run notes forgotten; the calls between the
// subsystems as the game connects them; the screens and the lesson mode at their start; an empty world (no
// agents, no object sets, no map, empty pools, the step state of a level start, no input held, no sound asked
// for); an empty frame table with the normal sprite set; no GL objects remembered from an earlier context and no
// GL table. Every program that links the test support runs it before each test.
void resetTestState();

// A new context holds none of the objects an earlier test's context made, so the names the render targets, the
// post-effect programs and the font keep from such a test are stale: they are forgotten, never deleted.
void forgetGlObjects();

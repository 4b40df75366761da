#pragma once
// The whole game's singletons back as a fresh process has them: the frame's and those of
// the screens and dialogs. For tests that start the game more than once in one process.
void tovoResetGame();

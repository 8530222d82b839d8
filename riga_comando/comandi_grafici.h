#pragma once

// ondalia with arguments in the program that draws: every command, those that
// draw graph pages included. Needs no display. Returns the exit status.
int esegui_riga_comando(int argc, char* argv[]);

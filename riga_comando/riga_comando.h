#pragma once

// ondalia from the command line: any argument after the program's name lands
// here instead of in the window. Needs no display. Returns the exit status.
int esegui_riga_comando(int argc, char* argv[]);

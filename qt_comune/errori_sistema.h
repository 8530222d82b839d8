#pragma once
#include <string>

// What a failed system call means, in Italian, for the end of a message line;
// never the system's own text, which is English whatever the user reads.
std::string descrivi_errno(int numero);

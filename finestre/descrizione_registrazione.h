#pragma once
#include "core/registrazione.h"

#include <string>

// What the window says of the loaded record, one or two lines:
//   name · format · samples · step · PGA in g (and in the file's unit)
//   station, event, date and component, those the file states.
// The PGA in the file's unit is the one its header states, else the largest
// sample converted; the step is the one the stability panel uses.
std::string descrizione_registrazione(const registrazione& r);

// The line above of the record as read, then, when it was processed, what was done and
// the processed record's samples and PGA.
std::string descrizione_elaborata(const registrazione& letta, const registrazione& elaborata);

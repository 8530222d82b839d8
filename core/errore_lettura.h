#pragma once
#include <stdexcept>

// A file that could not be opened, read or understood as a record; what() is
// the Italian text for the user, one line, naming the file.
class errore_lettura : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

#pragma once
#include <string>
#include <string_view>

// Text from the user (a file name, an option's value) fit to be shown inside
// a message of one line: a control character becomes visible instead of
// moving the cursor or starting a new line. "\n", "\r" and "\t" are written
// so, any other control character, a C1 control (U+0080 to U+009F) and any
// byte that is not part of valid UTF-8 as "\xNN" for each of its bytes. The
// rest, accented letters too, stays as it is; a text already made safe comes
// back unchanged.
std::string senza_controlli(std::string_view testo);

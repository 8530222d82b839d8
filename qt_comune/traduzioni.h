#pragma once

// Qt's own Italian texts (the buttons and titles of the standard dialogs), from the
// translations Qt was installed with. False, with nothing changed, when they are missing.
bool carica_traduzioni_qt();

#pragma once
#include <QIcon>

// The 16 x 16 pictures of the command buttons; Qt derives the disabled look.
QIcon icona_calcolatrice();
QIcon icona_foglio();       // a sheet of paper with yellow rays
QIcon icona_grafico();      // a chart with a red and a blue line
QIcon icona_stampante();

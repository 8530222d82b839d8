// Writes the picture of the oscillator beside the program as a 24-bit bitmap.

#include "qt_comune/disegno_oscillatore.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s FILE.bmp\n", argv[0]);
        return 2;
    }
    const QImage immagine = disegna_oscillatore().convertToFormat(QImage::Format_RGB888);
    if (!immagine.save(QString::fromLocal8Bit(argv[1]), "BMP")) {
        std::fprintf(stderr, "scrittura non riuscita: %s\n", argv[1]);
        return 1;
    }
    return 0;
}

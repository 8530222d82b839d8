#include "plot/qt/pagina_qprinter.h"

#include <QPrinter>

int pagina_qprinter::larghezza_punti() const
{
    return static_cast<int>(stampante_.pageRect(QPrinter::DevicePixel).width());
}

int pagina_qprinter::altezza_punti() const
{
    return static_cast<int>(stampante_.pageRect(QPrinter::DevicePixel).height());
}

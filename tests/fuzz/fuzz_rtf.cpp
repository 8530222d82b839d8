// Any bytes as the rich-text help file. The input is handed over without a copy,
// so a read past its end is caught by AddressSanitizer.
#include "controllo.h"
#include "qt_comune/lettore_rtf.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication applicazione(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n)
{
    const QByteArray rtf = QByteArray::fromRawData(reinterpret_cast<const char*>(dati),
                                                   static_cast<qsizetype>(n));
    QTextDocument nuovo;
    leggi_rtf(rtf, nuovo);
    QTextDocument usato;
    usato.setPlainText("testo di prima");
    leggi_rtf(rtf, usato);
    controlla(usato.toRawText() == nuovo.toRawText(), "il documento di prima non è sostituito");
    return 0;
}

#include "core/testo_sicuro.h"

#include <QTest>

class tst_testo_sicuro : public QObject {
    Q_OBJECT
private slots:
    void controlli_resi_visibili_data();
    void controlli_resi_visibili();
    void gia_sicuro_resta_uguale();
};

void tst_testo_sicuro::controlli_resi_visibili_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<QByteArray>("atteso");
    QTest::newRow("nome comune") << QByteArray("grafico 1.pdf") << QByteArray("grafico 1.pdf");
    QTest::newRow("lettere accentate e greche") << QByteArray("perché ω·Δt") << QByteArray("perché ω·Δt");
    QTest::newRow("a capo") << QByteArray("a\nb") << QByteArray("a\\nb");
    QTest::newRow("ritorno e tabulazione") << QByteArray("a\rb\tc") << QByteArray("a\\rb\\tc");
    QTest::newRow("escape di un terminale") << QByteArray("\x1b[2J") << QByteArray("\\x1b[2J");
    QTest::newRow("byte nullo") << QByteArray("a\0b", 3) << QByteArray("a\\x00b");
    QTest::newRow("DEL") << QByteArray("a\x7f") << QByteArray("a\\x7f");
    QTest::newRow("CSI di C1 in UTF-8") << QByteArray("a\xc2\x9b" "2J") << QByteArray("a\\xc2\\x9b2J");
    QTest::newRow("Latin-1, non UTF-8") << QByteArray("citt\xe0") << QByteArray("citt\\xe0");
    QTest::newRow("CSI di C1 da solo") << QByteArray("\x9b" "31m") << QByteArray("\\x9b31m");
    QTest::newRow("sequenza troncata") << QByteArray("\xe2\x82") << QByteArray("\\xe2\\x82");
    QTest::newRow("forma troppo lunga") << QByteArray("\xc0\xaf") << QByteArray("\\xc0\\xaf");
    QTest::newRow("surrogato") << QByteArray("\xed\xa0\x80") << QByteArray("\\xed\\xa0\\x80");
    QTest::newRow("oltre U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QByteArray("\\xf4\\x90\\x80\\x80");
    QTest::newRow("quattro byte validi") << QByteArray("\xf0\x9f\x98\x80") << QByteArray("\xf0\x9f\x98\x80");
    QTest::newRow("barra inversa lasciata") << QByteArray("a\\nb") << QByteArray("a\\nb");
}

void tst_testo_sicuro::controlli_resi_visibili()
{
    QFETCH(QByteArray, testo);
    QFETCH(QByteArray, atteso);
    QCOMPARE(QByteArray::fromStdString(senza_controlli(testo.toStdString())), atteso);
}

// Every byte value, alone and after a lead byte: nothing below 0x20 or 0x7f
// survives, and a second pass changes nothing.
void tst_testo_sicuro::gia_sicuro_resta_uguale()
{
    std::string tutti;
    for (int b = 0; b < 256; ++b) {
        tutti += static_cast<char>(b);
        tutti += "\xc2";
        tutti += static_cast<char>(b);
    }
    const std::string sicuro = senza_controlli(tutti);
    for (char c : sicuro)
        QVERIFY(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    QCOMPARE(senza_controlli(sicuro), sicuro);
}

QTEST_APPLESS_MAIN(tst_testo_sicuro)
#include "tst_testo_sicuro.moc"

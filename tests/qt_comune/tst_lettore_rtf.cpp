#include "qt_comune/lettore_rtf.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QByteArray intestazione =
    "{\\rtf1\\ansi\\deff0"
    "{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fmodern Courier New;}}"
    "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}";

// The characters of the document as read (no-break spaces stay).
QString testo(const QByteArray& rtf)
{
    QTextDocument documento;
    leggi_rtf(rtf, documento);
    return documento.toRawText();
}

// The format of the last character of the first occurrence of parola.
QTextCharFormat formato_di(const QTextDocument& documento, const QString& parola)
{
    const QTextCursor trovato = documento.find(parola);
    if (trovato.isNull())
        return {};
    return trovato.charFormat();
}

} // namespace

class tst_lettore_rtf : public QObject {
    Q_OBJECT
private slots:
    void testo_con_formati();
    void paragrafi_righe_e_tabulazioni();
    void caratteri_speciali_data();
    void caratteri_speciali();
    void destinazioni_sconosciute_saltate();
    void paragrafo_centrato_fino_al_pard();
    void testo_malformato_data();
    void testo_malformato();
    void gruppi_annidati_senza_fine();
    void documento_precedente_sostituito();
};

void tst_lettore_rtf::testo_con_formati()
{
    QTextDocument documento;
    leggi_rtf(intestazione +
                  "\\fs32{\\b Titolo}\\par\\plain "
                  "Testo {\\i corsivo} {\\ul sottolineato\\ulnone  dritto} "
                  "\\cf1 rosso\\cf0  nero \\f1 mono\\plain  tondo a{\\sub g}}",
              documento);
    QCOMPARE(documento.toPlainText(),
             QString("Titolo\nTesto corsivo sottolineato dritto rosso nero mono tondo ag"));

    const QTextCharFormat titolo = formato_di(documento, "Titolo");
    QCOMPARE(titolo.fontWeight(), int(QFont::Bold));
    QCOMPARE(titolo.fontPointSize(), 16.0);
    QCOMPARE(titolo.fontFamilies().toStringList(), QStringList{"Times New Roman"});

    const QTextCharFormat testo_normale = formato_di(documento, "Testo");
    QCOMPARE(testo_normale.fontWeight(), int(QFont::Normal));
    QCOMPARE(testo_normale.fontPointSize(), 12.0);
    QVERIFY(!testo_normale.fontItalic());

    QVERIFY(formato_di(documento, "corsivo").fontItalic());
    QVERIFY(formato_di(documento, "sottolineato").fontUnderline());
    QVERIFY(!formato_di(documento, "dritto").fontUnderline());
    QCOMPARE(formato_di(documento, "rosso").foreground().color(), QColor(200, 0, 0));
    QVERIFY(!formato_di(documento, "nero").hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(formato_di(documento, "mono").fontFamilies().toStringList(), QStringList{"Courier New"});
    QCOMPARE(formato_di(documento, "ag").verticalAlignment(), QTextCharFormat::AlignSubScript);
    QCOMPARE(formato_di(documento, "tondo").verticalAlignment(), QTextCharFormat::AlignNormal);
    QCOMPARE(formato_di(documento, "tondo").fontFamilies().toStringList(),
             QStringList{"Times New Roman"});
}

void tst_lettore_rtf::paragrafi_righe_e_tabulazioni()
{
    QTextDocument documento;
    leggi_rtf("{\\rtf1 uno\\par due\\line tre\\tab quattro\r\n\\par\n}", documento);
    QCOMPARE(documento.blockCount(), 3);
    QCOMPARE(documento.findBlockByNumber(0).text(), QString("uno"));
    QCOMPARE(documento.findBlockByNumber(1).text(), QString::fromUtf16(u"due\u2028tre\tquattro"));
    QCOMPARE(documento.findBlockByNumber(2).text(), QString());
}

void tst_lettore_rtf::caratteri_speciali_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("esadecimale latin-1") << QByteArray("{\\rtf1 citt\\'e0}") << QString::fromUtf16(u"città");
    QTest::newRow("esadecimale maiuscolo") << QByteArray("{\\rtf1 \\'C8 qui}") << QString::fromUtf16(u"È qui");
    QTest::newRow("esadecimale windows-1252") << QByteArray("{\\rtf1 \\'80 \\'95}") << QString::fromUtf16(u"€ •");
    QTest::newRow("byte windows-1252 diretto") << QByteArray("{\\rtf1 \xe8}") << QString::fromUtf16(u"è");
    QTest::newRow("unicode salta un carattere") << QByteArray("{\\rtf1 \\u8364?5}") << QString::fromUtf16(u"€5");
    QTest::newRow("unicode negativo") << QByteArray("{\\rtf1 \\u-4064?}") << QString(QChar(0xF020));
    QTest::newRow("unicode salta un esadecimale") << QByteArray("{\\rtf1 \\u233\\'e9!}") << QString::fromUtf16(u"é!");
    QTest::newRow("uc0 non salta") << QByteArray("{\\rtf1\\uc0 \\u960 r}") << QString::fromUtf16(u"πr");
    QTest::newRow("uc2 salta due") << QByteArray("{\\rtf1\\uc2 \\u916 Dxt}") << QString::fromUtf16(u"Δt");
    QTest::newRow("salto finisce col gruppo") << QByteArray("{\\rtf1\\uc3 {\\u937 O}mega}") << QString::fromUtf16(u"Ωmega");
    QTest::newRow("coppia surrogata") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QString::fromUtf16(u"\U0001F600");
    QTest::newRow("simboli") << QByteArray("{\\rtf1 \\{a\\}\\\\b\\~c}") << QString::fromUtf16(u"{a}\\b\u00A0c");
}

void tst_lettore_rtf::caratteri_speciali()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, atteso);
    QCOMPARE(testo(rtf), atteso);
}

void tst_lettore_rtf::destinazioni_sconosciute_saltate()
{
    const QByteArray rtf = intestazione +
                           "{\\*\\generator Qualcosa;}{\\info{\\title Titolo}{\\author Io}}"
                           "{\\stylesheet{\\s0 Normal;}}"
                           "{\\*\\nuova {\\b dentro} \\par fuori?}"
                           "{\\pict\\pngblip\\bin4 }}{}89ab}"
                           "visibile}";
    QCOMPARE(testo(rtf), QString("visibile"));
}

void tst_lettore_rtf::paragrafo_centrato_fino_al_pard()
{
    QTextDocument documento;
    leggi_rtf("{\\rtf1\\pard\\qc\\sb300 Titolo\\par\\pard corpo\\par}", documento);
    QCOMPARE(documento.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(documento.findBlockByNumber(0).blockFormat().topMargin(), 20.0);
    QCOMPARE(documento.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignLeft);
    QCOMPARE(documento.findBlockByNumber(1).blockFormat().topMargin(), 0.0);
}

void tst_lettore_rtf::testo_malformato_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("vuoto") << QByteArray() << QString();
    QTest::newRow("solo graffa aperta") << QByteArray("{") << QString();
    QTest::newRow("graffe chiuse in piu") << QByteArray("}}{\\rtf1 abc}}}d") << QString("abcd");
    QTest::newRow("gruppi mai chiusi") << QByteArray("{\\rtf1 {\\b abc") << QString("abc");
    QTest::newRow("barra finale") << QByteArray("{\\rtf1 abc\\") << QString("abc");
    QTest::newRow("esadecimale troncato") << QByteArray("{\\rtf1 abc\\'4") << QString("abc4");
    QTest::newRow("esadecimale a meta prima della graffa") << QByteArray("{\\rtf1 a\\'4}b") << QString("a4b");
    QTest::newRow("esadecimale non valido") << QByteArray("{\\rtf1 a\\'zzb}") << QString("azzb");
    QTest::newRow("byte nulli") << QByteArray("{\\rtf1 a") + '\0' + "b\\'00c}" << QString("abc");
    QTest::newRow("numero enorme") << QByteArray("{\\rtf1\\fs999999999999999999999 x\\f99999999999 y}")
                                   << QString("xy");
    QTest::newRow("numero enorme negativo") << QByteArray("{\\rtf1\\cf-99999999999999 x}") << QString("x");
    QTest::newRow("unicode fuori campo") << QByteArray("{\\rtf1 \\u99999999 ?ok}") << QString::fromUtf16(u"\uFFFDok");
    QTest::newRow("surrogato orfano") << QByteArray("{\\rtf1 \\u-10179?x}") << QString::fromUtf16(u"\uFFFDx");
    QTest::newRow("uc enorme") << QByteArray("{\\rtf1\\uc999999999 \\u233 abc}") << QString::fromUtf16(u"é");
    QTest::newRow("bin oltre la fine") << QByteArray("{\\rtf1 a\\bin999999999 bc}") << QString("a");
    QTest::newRow("bin negativo") << QByteArray("{\\rtf1 a\\bin-5 bc}") << QString("abc");
    QTest::newRow("parola lunghissima") << "{\\rtf1 \\" + QByteArray(100000, 'z') + " x}" << QString("x");
    QTest::newRow("colore fuori tabella") << QByteArray("{\\rtf1{\\colortbl;\\red999\\green-5;}\\cf7 x}")
                                          << QString("x");
    QTest::newRow("tabella font non chiusa") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial") << QString();
    QTest::newRow("trattino finale") << QByteArray("{\\rtf1 x\\u-") << QString("x");
}

void tst_lettore_rtf::testo_malformato()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, atteso);
    QCOMPARE(testo(rtf), atteso);
}

void tst_lettore_rtf::gruppi_annidati_senza_fine()
{
    const int profondita = 200000;
    const QByteArray rtf = QByteArray(profondita, '{') + "\\b x" + QByteArray(profondita, '}') + "y";
    QTextDocument documento;
    leggi_rtf(rtf, documento);
    QCOMPARE(documento.toPlainText(), QString("xy"));
    // Every group closed: the text after them has the outer state again.
    QCOMPARE(formato_di(documento, "y").fontWeight(), int(QFont::Normal));
}

void tst_lettore_rtf::documento_precedente_sostituito()
{
    QTextDocument documento;
    documento.setPlainText("vecchio testo");
    leggi_rtf("{\\rtf1 nuovo}", documento);
    QCOMPARE(documento.toPlainText(), QString("nuovo"));
}

QTEST_MAIN(tst_lettore_rtf)
#include "tst_lettore_rtf.moc"

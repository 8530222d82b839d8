#include "core/formati.h"
#include "finestre/dialogo_lettura.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// "Come leggere il file" asks only what the file does not state, with the command
// line's choices, and gives the options the readers take.
class tst_dialogo_lettura : public QObject {
    Q_OBJECT
private slots:
    void chiede_solo_cio_che_manca_data();
    void chiede_solo_cio_che_manca();
    void file_che_dice_tutto_senza_dialogo();
    void scelte_nelle_opzioni_di_lettura();
    void passo_che_non_e_un_numero_rifiutato_data();
    void passo_che_non_e_un_numero_rifiutato();
};

namespace {

QString percorso(const QString& nome) { return QStringLiteral(DATI_REGISTRAZIONI "/") + nome; }

std::string contenuto_di(const QString& nome)
{
    QFile file(percorso(nome));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture mancante: %s", qPrintable(nome));
    return file.readAll().toStdString();
}

} // namespace

void tst_dialogo_lettura::chiede_solo_cio_che_manca_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("unita");
    QTest::addColumn<bool>("passo");
    QTest::addColumn<int>("voci_canale");  // 0: not asked
    QTest::addColumn<QString>("detto");    // what the dialog says the file states
    QTest::newRow("due colonne") << "accelerogramma spazi.txt" << true << false << 0
                                 << "Il file dice: formato testo a colonne, passo dal file, un solo canale.";
    QTest::newRow("una colonna") << "una colonna.txt" << true << true << 0
                                 << "Il file dice: formato testo a colonne, un solo canale.";
    // The default channel first, then the file's three.
    QTest::newRow("CSMIP a tre canali") << "CE99001 tre canali.V2" << false << false << 4
                                        << "Il file dice: formato CSMIP V2, unità dal file, passo dal file.";
}

void tst_dialogo_lettura::chiede_solo_cio_che_manca()
{
    QFETCH(QString, file);
    QFETCH(bool, unita);
    QFETCH(bool, passo);
    QFETCH(int, voci_canale);
    QFETCH(QString, detto);
    dialogo_lettura dialogo(file.toStdString(), cosa_chiedere(contenuto_di(file)));
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    QCOMPARE(dialogo.unita != nullptr, unita);
    QCOMPARE(dialogo.passo != nullptr, passo);
    QCOMPARE(dialogo.canale ? dialogo.canale->count() : 0, voci_canale);
    QCOMPARE(dialogo.dal_file->text(), detto);
    QVERIFY(!dialogo.errore->isVisible());
    if (dialogo.unita) {
        QStringList voci;
        for (int i = 0; i < dialogo.unita->count(); ++i)
            voci << dialogo.unita->itemText(i);
        QCOMPARE(voci, QStringList({"g", "mg", "m/s²", "cm/s²", "gal", "mm/s²"}));
        QCOMPARE(dialogo.unita->currentText(), QString("g"));
    }
}

void tst_dialogo_lettura::file_che_dice_tutto_senza_dialogo()
{
    const std::optional<opzioni_lettura> o =
        chiedi_opzioni_lettura(percorso("IT.AMT..HGE.D.20160824.013632.C.ACC.ASC").toStdString(), nullptr);
    QVERIFY(o.has_value());
    QCOMPARE(o->unita, std::string("g"));
    QCOMPARE(o->passo, 0.0);
    QCOMPARE(o->canale, 0);
    // A file that cannot be read is left to the reader, which says why.
    QVERIFY(chiedi_opzioni_lettura(percorso("non esiste.txt").toStdString(), nullptr).has_value());
}

void tst_dialogo_lettura::scelte_nelle_opzioni_di_lettura()
{
    da_chiedere chiesto;
    chiesto.formato = "CSMIP V2";
    chiesto.unita = true;
    chiesto.passo = true;
    chiesto.canali = {"Up", "360 Deg", "90 Deg"};
    dialogo_lettura dialogo("prova", chiesto);
    dialogo.unita->setCurrentText("m/s²");
    dialogo.passo->setText(" 0.005 ");
    dialogo.canale->setCurrentIndex(2);
    const opzioni_lettura o = dialogo.opzioni();
    QCOMPARE(o.unita, std::string("m/s²"));
    QCOMPARE(o.passo, 0.005);
    QCOMPARE(o.canale, 2);
    dialogo.accept();
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
}

void tst_dialogo_lettura::passo_che_non_e_un_numero_rifiutato_data()
{
    QTest::addColumn<QString>("passo");
    QTest::newRow("vuoto") << "";
    QTest::newRow("virgola decimale") << "0,01";
    QTest::newRow("zero") << "0";
    QTest::newRow("negativo") << "-0.01";
    QTest::newRow("parola") << "dieci";
}

void tst_dialogo_lettura::passo_che_non_e_un_numero_rifiutato()
{
    QFETCH(QString, passo);
    da_chiedere chiesto;
    chiesto.formato = "testo a colonne";
    chiesto.unita = true;
    chiesto.passo = true;
    dialogo_lettura dialogo("una colonna.txt", chiesto);
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    dialogo.passo->setText(passo);
    dialogo.accept();
    QVERIFY(dialogo.isVisible());
    QVERIFY(dialogo.errore->isVisible());
    QVERIFY2(dialogo.errore->text().contains("\"" + passo + "\""), qPrintable(dialogo.errore->text()));
}

QTEST_MAIN(tst_dialogo_lettura)
#include "tst_dialogo_lettura.moc"

#include "core/calcolo.h"
#include "core/colonne_fisse.h"
#include "core/registrazione.h"
#include "core/resistenza_molla.h"
#include "core/sessione.h"
#include "core/testi.h"

#include <QTest>
#include <algorithm>
#include <cmath>

namespace {

template <typename F>
registrazione record_uniforme(std::size_t n, double passo, F acc)
{
    registrazione r;
    r.passo = passo;
    for (std::size_t i = 0; i < n; ++i) {
        r.tempo.push_back(static_cast<double>(i) * passo);
        r.acc_suolo.push_back(acc(i));
    }
    r.origine.file = "/dati/lungo";
    return r;
}

double due_toni(std::size_t i) { return 0.3 * std::sin(i * 0.07) + 0.1 * std::sin(i * 0.31); }

parametri oscillatore(double m, double k, double c)
{
    parametri p;
    p.massa = m;
    p.costante_elastica = k;
    p.costante_viscosa = c;
    return p;
}

} // namespace

class tst_calcolo_core : public QObject {
    Q_OBJECT
private slots:
    void record_di_ventimila_campioni_calcolato_per_intero();
    void stesso_ingresso_stessa_risposta();
    void risposta_riempita_di_nuovo_come_una_nuova_data();
    void risposta_riempita_di_nuovo_come_una_nuova();
    void sessione_ricalcola_nella_stessa_memoria();
    void esatta_ed_energia_tenute_finche_la_risposta_resta();
    void avanzamento_dall_inizio_alla_fine_data();
    void avanzamento_dall_inizio_alla_fine();
    void annullato_lascia_la_sessione_com_era_data();
    void annullato_lascia_la_sessione_com_era();
    void massa_ferma_sotto_accelerazione_costante();
    void colonne_fisse_avvisano_solo_se_lasciano_campioni_data();
    void colonne_fisse_avvisano_solo_se_lasciano_campioni();
    void colonne_fisse_senza_il_riempimento_data();
    void colonne_fisse_senza_il_riempimento();
};

void tst_calcolo_core::record_di_ventimila_campioni_calcolato_per_intero()
{
    const registrazione r = record_uniforme(20000, 0.005, due_toni);
    const risposta x = calcola(r, oscillatore(100.0, 100000.0, 100.0));
    QCOMPARE(x.esaminati, std::size_t(20000));
    QVERIFY(!x.instabile);
    QCOMPARE(std::count(x.calcolato.begin(), x.calcolato.end(), 1), 20000);
    QCOMPARE(x.tempo_max, 19999 * 0.005);
    QVERIFY(x.spostamento.back() != 0.0);
    // One row a sample, a header before every 36th, the "file:" line and the first header.
    const std::string tabella = tabella_moto(r, x);
    QCOMPARE(std::count(tabella.begin(), tabella.end(), '\n') + 1, 2 + 20000 + 20000 / 36);
    QCOMPARE(QString::fromStdString(righe_riepilogo(r, x)[0]), QString("numero punti:20000 tempo max:   99.995"));
}

// A response computed again in place equals a fresh one, whatever it held
// before (a longer record, a run that stopped, another scheme), and keeps its
// storage when the new record is no longer.
void tst_calcolo_core::risposta_riempita_di_nuovo_come_una_nuova_data()
{
    QTest::addColumn<int>("schema_prima");
    QTest::addColumn<double>("rigidezza_prima");
    QTest::addColumn<int>("campioni_prima");
    QTest::addColumn<int>("schema_dopo");
    QTest::addColumn<int>("campioni_dopo");
    QTest::addColumn<int>("snervano");  // 0 none, 1 the first computation's spring, 2 both
    const int proprio = int(schema_integrazione::eulero_semi_implicito), esatto = int(schema_integrazione::esatto);
    const int esplicito = int(schema_integrazione::eulero_esplicito);
    const int newmark = int(schema_integrazione::newmark_media);
    QTest::newRow("lo stesso calcolo due volte") << proprio << 50000.0 << 3000 << proprio << 3000 << 0;
    QTest::newRow("dopo una registrazione piu lunga") << proprio << 50000.0 << 5000 << proprio << 2000 << 0;
    QTest::newRow("dopo una piu corta") << esatto << 50000.0 << 1000 << proprio << 3000 << 0;
    QTest::newRow("dopo uno schema fermato") << esplicito << 5e8 << 3000 << esatto << 3000 << 0;
    QTest::newRow("dopo il proprio fermato oltre 1 m") << proprio << 1.0 << 3000 << esplicito << 2500 << 0;
    QTest::newRow("elastica dopo una che snerva") << newmark << 50000.0 << 3000 << proprio << 3000 << 1;
    QTest::newRow("snerva di nuovo, schema proprio") << newmark << 50000.0 << 3000 << proprio << 3000 << 2;
    QTest::newRow("snerva di nuovo, Newmark") << newmark << 50000.0 << 3000 << newmark << 2000 << 2;
}

void tst_calcolo_core::risposta_riempita_di_nuovo_come_una_nuova()
{
    QFETCH(int, schema_prima);
    QFETCH(double, rigidezza_prima);
    QFETCH(int, campioni_prima);
    QFETCH(int, schema_dopo);
    QFETCH(int, campioni_dopo);
    QFETCH(int, snervano);
    parametri prima = oscillatore(250.0, rigidezza_prima, 30.0), dopo = oscillatore(250.0, 50000.0, 30.0);
    const legame_molla snerva{legame::elastoplastico, 2000.0, 0.0, 0.0};
    if (snervano >= 1)
        prima.molla = snerva;
    if (snervano == 2)
        dopo.molla = snerva;
    prima.schema = static_cast<schema_integrazione>(schema_prima);
    dopo.schema = static_cast<schema_integrazione>(schema_dopo);
    const auto forte = [](std::size_t i) { return 20.0 * due_toni(i); };
    const registrazione r_prima = record_uniforme(std::size_t(campioni_prima), 0.01, forte);
    const registrazione r_dopo = record_uniforme(std::size_t(campioni_dopo), 0.01, due_toni);
    risposta x;
    calcola(r_prima, prima, x);
    QCOMPARE(x.instabile || !x.motivo_arresto.empty(), rigidezza_prima != 50000.0);
    QCOMPARE(x.snervamento.has_value() && x.snervamento->duttilita > 1.0, snervano >= 1);
    const double* serie = x.forza_viscosa.data();
    calcola(r_dopo, dopo, x);
    QVERIFY(x == calcola(r_dopo, dopo));
    if (campioni_dopo <= campioni_prima)
        QCOMPARE(x.forza_viscosa.data(), serie);
}

// A session computing again after its oscillator changed (a slider moved)
// gives a fresh computation's response in the storage of the one it dropped.
void tst_calcolo_core::sessione_ricalcola_nella_stessa_memoria()
{
    const registrazione r = record_uniforme(3000, 0.01, due_toni);
    sessione s;
    s.carica(r);
    s.imposta_parametri(oscillatore(250.0, 50000.0, 30.0));
    const double* serie = s.calcola().forza_viscosa.data();
    const parametri dopo = oscillatore(250.0, 60000.0, 30.0);
    s.imposta_parametri(dopo);
    QVERIFY(!s.risposta_calcolata());
    const risposta& x = s.calcola();
    QVERIFY(x == calcola(r, dopo));
    QCOMPARE(x.forza_viscosa.data(), serie);
}

// Graphs 6 and 7 ask them at every page: computed once, equal to a computation of their
// own, and dropped with the response they belong to.
void tst_calcolo_core::esatta_ed_energia_tenute_finche_la_risposta_resta()
{
    const registrazione r = record_uniforme(3000, 0.01, due_toni);
    sessione s;
    s.carica(r);
    QVERIFY_THROWS_EXCEPTION(std::logic_error, s.risposta_esatta());
    for (const double k : {50000.0, 60000.0}) {
        parametri p = oscillatore(250.0, k, 30.0);
        s.imposta_parametri(p);
        const risposta& x = s.calcola();
        const risposta& esatta = s.risposta_esatta();
        QCOMPARE(&s.risposta_esatta(), &esatta);
        QCOMPARE(&s.energia_della_risposta(), &s.energia_della_risposta());
        QVERIFY(s.energia_della_risposta().ingresso == calcola_energia(r, x, p).ingresso);
        p.schema = schema_integrazione::esatto;
        QVERIFY(esatta == calcola(r, p));
    }
}

namespace {

enum class lavoro { risposta, risposta_in_sessione, esatta, energia };

// Graphs 6 and 7 and "Calcola" of the window, on each loop that steps the samples.
void righe_dei_lavori()
{
    QTest::addColumn<int>("cosa");
    QTest::addColumn<int>("schema");
    QTest::addColumn<int>("molla");
    QTest::addColumn<int>("data");  // how the spring's strength is given
    const int proprio = int(schema_integrazione::eulero_semi_implicito);
    const int newmark = int(schema_integrazione::newmark_media);
    const int elastico = int(legame::elastico), clough = int(legame::clough);
    const int forza = int(resistenza_data::forza), riduzione = int(resistenza_data::riduzione);
    QTest::newRow("schema proprio") << int(lavoro::risposta) << proprio << elastico << forza;
    QTest::newRow("altri schemi") << int(lavoro::risposta) << newmark << elastico << forza;
    QTest::newRow("molla che snerva, schema proprio") << int(lavoro::risposta) << proprio << clough << forza;
    QTest::newRow("molla che snerva, Newmark") << int(lavoro::risposta) << newmark << clough << forza;
    QTest::newRow("sessione, resistenza da R") << int(lavoro::risposta_in_sessione) << newmark << clough << riduzione;
    QTest::newRow("soluzione esatta") << int(lavoro::esatta) << proprio << elastico << forza;
    QTest::newRow("energia") << int(lavoro::energia) << proprio << clough << forza;
}

struct caso_lavoro {
    registrazione r;
    parametri p;
    scelta_legame l;
};

caso_lavoro caso_della_riga()
{
    QFETCH(int, schema);
    QFETCH(int, molla);
    QFETCH(int, data);
    caso_lavoro c{record_uniforme(30011, 0.01, [](std::size_t i) { return 3.0 * due_toni(i); }),
                  oscillatore(250.0, 50000.0, 30.0), {}};
    c.p.schema = static_cast<schema_integrazione>(schema);
    c.l.tipo = static_cast<legame>(molla);
    c.l.data = static_cast<resistenza_data>(data);
    c.l.valore = c.l.data == resistenza_data::riduzione ? 4.0 : 2000.0;
    return c;
}

// The session's work of the row, with `ascolto` hearing its progress.
void esegui(sessione& s, const caso_lavoro& c, lavoro cosa, const ascolto_avanzamento& ascolto)
{
    switch (cosa) {
    case lavoro::risposta: {
        parametri p = c.p;
        p.molla = risolvi_legame(c.r, p, c.l);
        risposta x;
        calcola(c.r, p, x, ascolto);
        QVERIFY(x == calcola(c.r, p));
        return;
    }
    case lavoro::risposta_in_sessione:
        s.calcola(c.p, c.l, ascolto);
        return;
    case lavoro::esatta:
        s.risposta_esatta(ascolto);
        return;
    case lavoro::energia:
        s.energia_della_risposta(ascolto);
        return;
    }
}

} // namespace

void tst_calcolo_core::avanzamento_dall_inizio_alla_fine_data() { righe_dei_lavori(); }

// The listener hears 0 first, then a few hundred growing parts up to the last sample; the
// numbers are those of a computation nobody listens to.
void tst_calcolo_core::avanzamento_dall_inizio_alla_fine()
{
    QFETCH(int, cosa);
    const caso_lavoro c = caso_della_riga();
    sessione s;
    s.carica(c.r);
    s.imposta_legame(c.l);
    s.imposta_parametri(c.p);
    if (cosa == int(lavoro::esatta) || cosa == int(lavoro::energia))
        s.calcola();
    std::vector<double> sentite;
    esegui(s, c, static_cast<lavoro>(cosa), [&sentite](double fatto) {
        sentite.push_back(fatto);
        return true;
    });
    QVERIFY(sentite.size() >= 100 && sentite.size() <= 800);
    QCOMPARE(sentite.front(), 0.0);
    QVERIFY(std::ranges::is_sorted(sentite));
    QVERIFY(sentite.back() >= 0.99 && sentite.back() <= 1.0);
    if (cosa == int(lavoro::risposta_in_sessione)) {
        parametri p = c.p;
        p.molla = risolvi_legame(c.r, p, c.l);
        QVERIFY(*s.risposta_calcolata() == calcola(c.r, p));
    }
    if (cosa == int(lavoro::esatta)) {
        parametri p = c.p;
        p.schema = schema_integrazione::esatto;
        QVERIFY(s.risposta_esatta() == calcola(c.r, p));
    }
    if (cosa == int(lavoro::energia))
        QVERIFY(s.energia_della_risposta().errore == calcola_energia(c.r, *s.risposta_calcolata(), s.oscillatore()).errore);
}

void tst_calcolo_core::annullato_lascia_la_sessione_com_era_data() { righe_dei_lavori(); }

// Given up half way, the work throws and the session keeps the response, the spectrum and
// the oscillator it had; the same work asked again is done whole.
void tst_calcolo_core::annullato_lascia_la_sessione_com_era()
{
    QFETCH(int, cosa);
    const caso_lavoro c = caso_della_riga();
    sessione s;
    s.carica(c.r);
    s.imposta_parametri(oscillatore(250.0, 40000.0, 30.0));
    scelte_spettro corto;
    corto.periodo_massimo = 1.0;
    s.imposta_spettro(corto);
    const risposta prima = s.calcola();
    const double* serie_prima = s.risposta_calcolata()->y.data();
    const spettro* spettro_prima = &s.calcola_spettro();
    const auto a_meta = [](double fatto) { return fatto < 0.5; };
    QVERIFY_THROWS_EXCEPTION(lavoro_annullato, esegui(s, c, static_cast<lavoro>(cosa), a_meta));
    QVERIFY(*s.risposta_calcolata() == prima);
    QCOMPARE(s.risposta_calcolata()->y.data(), serie_prima);
    QCOMPARE(s.oscillatore().costante_elastica, 40000.0);
    QCOMPARE(&*s.spettro_calcolato(), spettro_prima);
    esegui(s, c, static_cast<lavoro>(cosa), [](double) { return true; });
    if (cosa == int(lavoro::risposta_in_sessione)) {
        QCOMPARE(s.oscillatore().costante_elastica, 50000.0);
        QVERIFY(!s.spettro_calcolato());
    }
}

void tst_calcolo_core::stesso_ingresso_stessa_risposta()
{
    const registrazione r = record_uniforme(3000, 0.01, due_toni);
    const registrazione copia = r;
    const parametri p = oscillatore(250.0, 50000.0, 30.0);
    const risposta a = calcola(r, p);
    const risposta b = calcola(r, p);
    QVERIFY(a.y == b.y && a.v == b.v && a.forza_inerzia == b.forza_inerzia);
    QCOMPARE(a.lavoro, b.lavoro);
    QVERIFY(r.tempo == copia.tempo && r.acc_suolo == copia.acc_suolo);
}

void tst_calcolo_core::massa_ferma_sotto_accelerazione_costante()
{
    // Without a spring or damper, after n steps of h: v = n a h, y = n (n + 1) / 2 a h^2.
    // Row i shows the state before its own step, and sample 0 has no step: n = i - 1.
    const registrazione r = record_uniforme(101, 0.01, [](std::size_t) { return 0.05; });
    const risposta x = calcola(r, oscillatore(2.0, 0.0, 0.0));
    QVERIFY(!x.instabile);
    const double a = 9.81 * 0.05;
    const double h = 0.01;
    for (std::size_t i = 1; i < 101; ++i) {
        const double n = static_cast<double>(i - 1);
        QVERIFY(std::fabs(x.v[i] - n * a * h) < 1e-12);
        QVERIFY(std::fabs(x.y[i] - n * (n + 1) / 2 * a * h * h) < 1e-12);
        QCOMPARE(x.forza_sismica[i], 2.0 * a);
    }
}

void tst_calcolo_core::colonne_fisse_avvisano_solo_se_lasciano_campioni_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<int>("punti");
    QTest::addColumn<bool>("avviso");
    const QByteArray riga = "  0.01 0.100  0.02 0.100  0.03 0.100  0.04 0.100  0.05 0.100  0.06 0.100\n";
    const QByteArray due = "  0.07 0.100  0.08 0.100\n";
    // 833 lines of six samples and one of two make exactly 5000.
    QTest::newRow("5000 esatti") << riga.repeated(833) + due << 5000 << false;
    QTest::newRow("5000 e righe vuote") << riga.repeated(833) + due + QByteArray("\n").repeated(900) << 5000 << false;
    QTest::newRow("900 righe vuote") << QByteArray("\n").repeated(900) << 5000 << false;
    QTest::newRow("5001") << riga.repeated(833) + due + "  0.09 0.100\n" << 5000 << true;
    QTest::newRow("campione oltre nella stessa riga") << riga.repeated(834) << 5000 << true;
    QTest::newRow("campione dopo righe vuote") << riga.repeated(833) + due + "\n\n" + due << 5000 << true;
}

void tst_calcolo_core::colonne_fisse_avvisano_solo_se_lasciano_campioni()
{
    QFETCH(QByteArray, dati);
    QFETCH(int, punti);
    QFETCH(bool, avviso);
    const std::string contenuto = "intestazione\nseconda\n" + dati.toStdString();
    const registrazione r = formato_colonne_fisse.leggi("/dati/lunga", contenuto, {});
    QCOMPARE(int(r.num_punti()), punti);
    QCOMPARE(QString::fromStdString(r.avviso),
             avviso ? QString::fromStdString(avviso_troncato("/dati/lunga")) : QString());
}

void tst_calcolo_core::colonne_fisse_senza_il_riempimento_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<int>("punti");
    QTest::addColumn<double>("passo");
    const QByteArray riga = "  0.00 0.100  0.01 0.100  0.02 0.100  0.03 0.100  0.04 0.100  0.05 0.100\n";
    const QByteArray cinque = "  0.06 0.100  0.07 0.100  0.08 0.100  0.09 0.100  0.10 0.100";
    QTest::newRow("riempita con 0.00 0.000") << riga + cinque + "  0.00 0.000\n" << 11 << 0.01;
    QTest::newRow("riga corta") << riga + cinque + "\n" << 11 << 0.01;
    QTest::newRow("righe vuote in coda") << riga + cinque + "\n\n\n" << 11 << 0.01;
    // Not at the end: "Calcola" skips it, and the step is not uniform.
    QTest::newRow("riga vuota in mezzo") << riga + "\n" + cinque + "\n" << 17 << 0.0;
    QTest::newRow("tutti a tempo 0") << QByteArray("\n").repeated(3) << 18 << 0.0;
}

void tst_calcolo_core::colonne_fisse_senza_il_riempimento()
{
    QFETCH(QByteArray, dati);
    QFETCH(int, punti);
    QFETCH(double, passo);
    const std::string contenuto = "intestazione\nseconda\n" + dati.toStdString();
    const registrazione r = formato_colonne_fisse.leggi("/dati/riempita", contenuto, {});
    QCOMPARE(int(r.num_punti()), punti);
    QCOMPARE(passo_uniforme(r.tempo), passo);
}

QTEST_APPLESS_MAIN(tst_calcolo_core)
#include "tst_calcolo.moc"

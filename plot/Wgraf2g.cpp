#include "plot/Wgraf2g.h"

#include "plot/WGEN.h"
#include "plot/dispositivo.h"
#include "plot/Wgraf1g.h"
#include "core/formato.h"

#include <algorithm>
#include <cmath>
#include <limits>

const std::array<double, 40> tabella_passi = {
    0.00001, 0.00002, 0.00005, 0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005, 0.01,
    0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20,
    50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000,
    100000, 200000, 500000, 1000000, 2000000, 5000000, 10000000, 20000000, 50000000, 100000000,
};

stato_Wgraf2g Wgraf2g;

namespace {

constexpr int massime_tacche = 65535; // the tick counter is 16 bits wide
constexpr std::size_t lunghezza_nome = 10;
constexpr std::size_t lunghezza_nome_x_disegnato = 8;
constexpr std::size_t lunghezza_didascalia = 130;
constexpr std::size_t larghezza_etichetta_y = 7;
constexpr int decimali_normali = 2; // of labels whose step lies from 0.1 to 1

bool continua_utf8(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t numero_caratteri(const std::string& testo)
{
    return static_cast<std::size_t>(std::count_if(testo.begin(), testo.end(),
                                                  [](char c) { return !continua_utf8(c); }));
}

// The first n characters of a UTF-8 text, never cutting one in half.
std::string primi_caratteri(const std::string& testo, std::size_t n)
{
    std::size_t visti = 0;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (!continua_utf8(testo[i]) && visti++ == n)
            return testo.substr(0, i);
    }
    return testo;
}

// Truncation toward zero of a quotient whose exact value is a whole number
// but which binary rounding has left a hair off it (5 / 0.000001 gives
// 4999999.999999999): such a quotient counts as that whole number.
double parte_intera(double q)
{
    const double vicino = std::round(q);
    if (std::fabs(q - vicino) <= 1e-9 * std::max(1.0, std::fabs(vicino)))
        return vicino;
    return std::trunc(q);
}

double arrotonda_minimo(double v, double p)
{
    if (v > 0.0)
        return parte_intera(v / p) * p;
    if (v < 0.0)
        return -(parte_intera(std::fabs(v) / p) + 1) * p;
    return v;
}

double arrotonda_massimo(double v, double p)
{
    if (v > 0.0)
        return (parte_intera(v / p) + 1) * p;
    if (v < 0.0)
        return -parte_intera(std::fabs(v) / p) * p;
    return v;
}

// Ticks from 0 to the returned count; a negative count draws none.
int numero_tacche(double larghezza, double passo)
{
    const double n = parte_intera(larghezza / passo);
    if (!(n >= 0.0))
        return -1;
    return static_cast<int>(std::min(n, static_cast<double>(massime_tacche)));
}

// The narrowest width whose ticks the doubles at these ends still tell apart, many
// units in the last place each: a narrower range would give ticks of one value.
double larghezza_risolta(double minimo, double massimo)
{
    constexpr double unita_per_tacca = 1024;
    const double grandezza = std::max(std::fabs(minimo), std::fabs(massimo));
    return 20 * unita_per_tacca * std::numeric_limits<double>::epsilon() * grandezza;
}

// The 1-2-5 sequence carried on past the table's end: the first width over w, so that
// a range wider than the tick counter can draw with the table's last step still gets
// its twenty-odd ticks.
double larghezza_oltre_tabella(double w)
{
    constexpr std::array<double, 3> fattori = {2.0, 2.5, 2.0};
    double larghezza = tabella_passi.back();
    for (std::size_t k = 0; !(larghezza > w); ++k) {
        const double dopo = larghezza * fattori[k % fattori.size()];
        if (!std::isfinite(dopo))
            break;
        larghezza = dopo;
    }
    return larghezza;
}

// Decimals of a label that is not a whole number: one more for every decade
// the step lies below 1, from 2 for steps of 0.1 up.
int decimali(double passo)
{
    if (passo >= 1.0)
        return 0;
    constexpr std::array<double, 5> soglie = {0.1, 0.01, 0.001, 0.0001, 0.00001};
    int d = decimali_normali;
    for (const double soglia : soglie) {
        if (passo >= soglia)
            return d;
        ++d;
    }
    return d;
}

// Equal ends would leave the window without width: they are opened around
// the value, always upward.
void apri_estremi_uguali(double& minimo, double& massimo)
{
    if (minimo != massimo)
        return;
    if (minimo > 0.0) {
        minimo = 0.5 * minimo;
        massimo = 1.5 * massimo;
    } else if (minimo < 0.0) {
        minimo = 2 * minimo;
        massimo = 0.5 * massimo;
    } else {
        minimo = -1.0;
        massimo = 1.0;
    }
}

void triangolo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    segmento(x1, y1, x2, y2);
    segmento(x2, y2, x3, y3);
    segmento(x3, y3, x1, y1);
}

void tacca(double x1, double y1, double x2, double y2)
{
    sposta(x1, y1);
    segmento(x1, y1, x2, y2);
}

// Whether a tick's label has decimals, decided on the tick's multiple of the step:
// a tick at 0.0001 that rounding left at 0.0000999... is still one at 0.0001.
bool etichetta_con_decimali(double v, double passo)
{
    const double multiplo = passo > 0.0 ? std::round(v / passo) : 0.0;
    const double modulo = multiplo != 0.0 ? std::fabs(multiplo) * passo : std::fabs(v);
    constexpr double margine = 1e-9;
    return modulo >= 0.0001 * (1 - margine) && modulo < 999999;
}

// The label of a value that is not 0 with d decimals: no blanks, and no
// zeros after the last significant decimal.
std::string testo_numero(double v, int d, double passo)
{
    std::string testo = etichetta_con_decimali(v, passo) ? formato_fisso(v, 8, d) : formato_fisso(v, 7, 0);
    testo.erase(0, testo.find_first_not_of(' '));
    if (d > 0 && testo.find('.') != std::string::npos) {
        while (testo.back() == '0')
            testo.pop_back();
    }
    return testo;
}

void disegna_assi()
{
    if (Wgraf2g.asse_corrente == 1)
        asse_x();
    asse_y();
}

} // namespace

scala scala_intervallo(double minimo, double massimo)
{
    // A range too narrow for the doubles at its ends is widened upward to one they resolve.
    const double risolta = larghezza_risolta(minimo, massimo);
    if (std::fabs(massimo - minimo) < risolta)
        massimo = minimo + risolta;
    const double w = std::fabs(massimo - minimo);
    std::size_t k = 1;
    while (k < tabella_passi.size() - 1 && !(tabella_passi[k] > w))
        ++k;
    double larghezza = tabella_passi[k];
    if (w / (larghezza / 20) > massime_tacche)
        larghezza = larghezza_oltre_tabella(w);
    const double p = larghezza / 20;
    return {p, arrotonda_minimo(minimo, p), arrotonda_massimo(massimo, p)};
}

void imposta_area(double x1, double y1, double x2, double y2)
{
    auto& g = Wgraf2g;
    auto& s = Wgraf1g;
    s.mappa_attiva = 0;
    g.lunghezza_tacca = 1.0 * s.cella_y;
    g.banda_asse = g.celle_asse_y * s.cella_x;
    s.origine_x = g.spazio_assi_y * g.banda_asse + s.margine_x;
    s.origine_y = (g.righe_asse_x + g.spazio_righe) * s.cella_y + s.margine_y;
    // Ends far out enough to overflow the width would give a scale of 0.
    richiedi_finiti({x1, y1, x2, y2, x2 - x1, y2 - y1});
    fissa_scala(x1, x2, y1, y2);
    g.quota_asse_x = s.origine_y;
}

void apri_grafico(const std::string& nome_x, const std::string& nome_y, std::uint16_t colore,
                  double x1, double y1, double x2, double y2)
{
    auto& g = Wgraf2g;
    g.nome_x = primi_caratteri(nome_x, lunghezza_nome);
    g.asse_corrente = 1;
    g.nome_y = primi_caratteri(nome_y, lunghezza_nome);
    apri_estremi_uguali(y1, y2);
    if (x1 == 0.0 && x2 == 0.0)
        apri_estremi_uguali(x1, x2);
    if (x2 < x1)
        std::swap(x1, x2);
    const scala sx = scala_intervallo(x1, x2);
    g.passo_x = sx.passo;
    const scala sy = scala_intervallo(y1, y2);
    g.passo_y = sy.passo;
    imposta_area(sx.minimo, sy.minimo, sx.massimo, sy.massimo);
    scegli_colore(colore);
    disegna_assi();
}

void secondo_asse_y(std::int32_t asse, const std::string& nome_y, std::uint16_t colore, double y1, double y2)
{
    auto& g = Wgraf2g;
    g.asse_corrente = asse;
    scegli_colore(colore);
    apri_estremi_uguali(y1, y2);
    const scala sy = scala_intervallo(y1, y2);
    g.passo_y = sy.passo;
    g.nome_y = primi_caratteri(nome_y, lunghezza_nome);
    imposta_area(Wgraf1g.mondo_xmin, sy.minimo, Wgraf1g.mondo_xmax, sy.massimo);
    disegna_assi();
}

void asse_x()
{
    auto& g = Wgraf2g;
    const auto& s = Wgraf1g;
    const double a = s.cella_x;
    const double q = g.quota_asse_x;
    const auto L = static_cast<double>(numero_caratteri(g.nome_x));
    g.nome_x = primi_caratteri(g.nome_x, lunghezza_nome_x_disegnato);
    const int n = numero_tacche(s.mondo_xmax - s.mondo_xmin, g.passo_x);

    const double e = s.origine_x + s.ampiezza_x;
    segmento(s.origine_x, s.origine_y, e, s.origine_y);
    triangolo(e, s.origine_y, e - 1.5 * a, s.origine_y - a, e - 1.5 * a, s.origine_y + a);

    const double riga_testi = s.origine_y - g.lunghezza_tacca - 1.25 * s.cella_y;
    for (int i = 0; i <= n; ++i) {
        const double xw = i * g.passo_x + s.mondo_xmin;
        const double xd = i * g.passo_x * s.scala_x + s.origine_x;
        if (i % 2 == 1) {
            tacca(xd, q, xd, q - 0.6 * g.lunghezza_tacca);
        } else if (i < n) {
            const std::string testo = formatta_valore(forma_valore::x, xw);
            tacca(xd, q, xd, q - g.lunghezza_tacca);
            if (xd <= s.larghezza_pagina - (L + 5) * a)
                scrivi(testo, xd - a, riga_testi);
        }
    }
    scrivi(g.nome_x, s.larghezza_pagina - (L + 2) * a, riga_testi);
}

void asse_y()
{
    auto& g = Wgraf2g;
    const auto& s = Wgraf1g;
    const double a = s.cella_x;
    g.posizione_asse_y = s.origine_x - (g.asse_corrente - 1) * g.banda_asse;
    const double v = g.posizione_asse_y;
    const int n = numero_tacche(s.mondo_ymax - s.mondo_ymin, g.passo_y);

    const double e = s.origine_y + s.ampiezza_y;
    segmento(v, s.origine_y, v, e);
    triangolo(v, e, v - a, e - a, v + a, e - a);

    const bool dxf = WGEN.uscita == uscita_dxf;
    double sinistra = v - 7 * a - g.lunghezza_tacca;
    if (dxf)
        sinistra -= a;
    const double lx = std::max(0.0, sinistra);
    const double dy = dxf ? 0.0 : 1.05 * a;
    for (int i = 0; i <= n; ++i) {
        const double yd = s.scala_y * g.passo_y * i + s.origine_y;
        const double yw = i * g.passo_y + s.mondo_ymin;
        if (i % 2 == 1) {
            tacca(v, yd, v - 0.75 * g.lunghezza_tacca, yd);
        } else if (i < n) {
            const std::string testo = formatta_valore(forma_valore::y, yw);
            tacca(v, yd, v - g.lunghezza_tacca, yd);
            scrivi(testo.substr(1, larghezza_etichetta_y), lx, yd + dy);
        }
    }
    scrivi(g.nome_y, v - 7 * a - g.lunghezza_tacca - 1.5 * a, s.altezza_pagina - 1.5 * s.cella_y);
}

std::string formatta_valore(forma_valore forma, double v)
{
    const double p = forma == forma_valore::x ? Wgraf2g.passo_x : Wgraf2g.passo_y;
    std::string testo = "0";
    if (v != 0.0) {
        int d = std::trunc(v) == v ? 0 : decimali(p);
        testo = testo_numero(v, d, p);
        // The y axis shows 7 characters of the label. A negative one wider
        // than that gives up the zero before its point, then the decimals
        // beyond the usual two: small steps never push its minus out. Wider
        // still, it loses the minus as any other label would.
        while (forma == forma_valore::y && v < 0.0 && testo.size() > larghezza_etichetta_y) {
            if (testo.starts_with("-0."))
                testo.erase(1, 1);
            else if (d > decimali_normali)
                testo = testo_numero(v, --d, p);
            else
                break;
        }
    }
    if (forma == forma_valore::y) {
        testo.insert(0, 8, ' ');
        testo.erase(0, testo.size() - 8);
    }
    return testo;
}

void traccia_curva(std::int32_t n, vettore_curva xs, vettore_curva ys, std::uint16_t colore)
{
    scegli_colore(colore);
    const dispositivo& d = dispositivo_di(WGEN.uscita);
    d.ritaglio_curve(true);
    struct fine_ritaglio {
        const dispositivo& d;
        ~fine_ritaglio() { d.ritaglio_curve(false); }
    } fine{d};
    for (std::int32_t i = 1; i <= n; ++i) {
        Wgraf1g.mappa_attiva = 1;
        const int inizio = i == 1 ? 1 : i - 1;
        segmento(xs[inizio], ys[inizio], xs[i], ys[i]);
    }
}

void didascalia(const std::string& testo)
{
    auto& s = Wgraf1g;
    const std::string riga = primi_caratteri(testo, lunghezza_didascalia);
    s.mappa_salvata = s.mappa_attiva;
    s.mappa_attiva = 0;
    tela* pagina = nullptr;
    int punti = 0;
    if (WGEN.uscita == uscita_schermo) {
        pagina = WGEN.tela_finestra;
        punti = 12;
    } else if (WGEN.uscita == uscita_stampante) {
        pagina = WGEN.tela_stampante;
        punti = 18;
    }
    // A missing canvas is left to scrivi, which abandons the page.
    if (pagina != nullptr) {
        pagina->dimensione_font(punti);
        pagina->colore_font({0, 0, 0});
    }
    scrivi(riga, std::trunc(s.margine_x), std::trunc(s.origine_y - 4 * s.cella_y));
    s.mappa_attiva = s.mappa_salvata;
}

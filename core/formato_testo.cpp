// Plain text: two columns, time and acceleration, or one column of accelerations with
// the step given apart or on a first line "npts dt"; lines of text may come first.
// Numbers are parted by blanks, tabs, commas or semicolons; when that does not give one
// or two numbers a line, the comma is taken as the decimal mark ("0,01;0,0023").
#include "core/formati.h"
#include "core/formato.h"
#include "core/lettura_testo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

enum class decimale { punto, virgola };

// Lines of text allowed before the numbers; lines of samples looked at to recognise the
// format (a bad line further on is for the reader to name).
constexpr std::size_t massimo_righe_di_testo = 30;
constexpr std::size_t campioni_per_riconoscere = 5;
// Time i may miss t0 + i * dt by this much of the step, beyond the rounding of its digits.
constexpr double scarto_relativo = 1e-6;

std::string_view separatori(decimale segno) { return segno == decimale::punto ? " \t\r,;" : " \t\r;"; }

std::optional<double> valore(std::string_view pezzo, decimale segno)
{
    if (segno == decimale::punto)
        return numero(pezzo);
    std::string copia(pezzo);
    std::ranges::replace(copia, ',', '.');
    return numero(copia);
}

// The numbers of a line, or nothing when a piece of it is not a number.
std::optional<std::vector<double>> numeri_riga(std::string_view riga, decimale segno)
{
    std::vector<double> numeri;
    for (std::string_view pezzo : parole(riga, separatori(segno))) {
        const auto v = valore(pezzo, segno);
        if (!v)
            return std::nullopt;
        numeri.push_back(*v);
    }
    return numeri;
}

std::size_t prossima_piena(const std::vector<std::string_view>& righe, std::size_t k)
{
    while (k < righe.size() && senza_spazi(righe[k]).empty())
        ++k;
    return k;
}

struct disposizione {
    std::size_t prima = 0;  // index of the first line of numbers
    decimale segno = decimale::punto;
    std::size_t colonne = 0;  // numbers a line of samples: 1 or 2
    bool npts_dt = false;     // one column after a first line "npts dt"
};

// Where the numbers start and how they are written: the first line that holds one or
// two numbers, after at most a few lines of text.
std::optional<disposizione> disposizione_di(const std::vector<std::string_view>& righe)
{
    std::size_t testo = 0;
    for (std::size_t k = prossima_piena(righe, 0); k < righe.size() && testo <= massimo_righe_di_testo;
         k = prossima_piena(righe, k + 1), ++testo) {
        for (decimale segno : {decimale::punto, decimale::virgola}) {
            const auto numeri = numeri_riga(righe[k], segno);
            if (!numeri || numeri->empty() || numeri->size() > 2)
                continue;
            disposizione d{k, segno, numeri->size(), false};
            const std::size_t seconda = prossima_piena(righe, k + 1);
            if (d.colonne == 2 && seconda < righe.size()) {
                const auto seguenti = numeri_riga(righe[seconda], segno);
                if (seguenti && seguenti->size() == 1) {
                    d.colonne = 1;
                    d.npts_dt = true;
                }
            }
            return d;
        }
    }
    return std::nullopt;
}

std::size_t prima_riga_di_campioni(const std::vector<std::string_view>& righe, const disposizione& d)
{
    return prossima_piena(righe, d.npts_dt ? d.prima + 1 : d.prima);
}

// Half a unit of the last digit printed in a number, exponent included.
double mezza_unita(std::string_view testo)
{
    testo = senza_spazi(testo);
    const std::size_t esponente = testo.find_first_of("eE");
    const std::string_view mantissa = testo.substr(0, esponente);
    const std::size_t punto = mantissa.find_first_of(".,");
    double cifre = punto == std::string_view::npos ? 0.0 : static_cast<double>(mantissa.size() - punto - 1);
    if (esponente != std::string_view::npos)
        cifre -= numero(testo.substr(esponente + 1)).value_or(0.0);
    return 0.5 * std::pow(10.0, -std::clamp(cifre, -30.0, 30.0));
}

// The uniform step of a column of times. Time i may differ from t0 + i * dt by 1e-6 of
// the step plus half a unit of the last digit printed in it and in t0; each time narrows
// the range of the steps that fit them all, and the step kept is the shortest decimal in
// it. When the range empties, the two lines that bound it from either side are named.
class passo_dei_tempi {
public:
    void aggiungi(const std::string& percorso, double t, std::string_view testo, std::size_t riga)
    {
        const double mezza = mezza_unita(testo);
        if (n_ == 0) {
            primo_ = t;
            mezza_primo_ = mezza;
        } else {
            if (n_ == 1)
                relativo_ = scarto_relativo * std::fabs(t - primo_);
            const double tolleranza = mezza_primo_ + mezza + relativo_;
            const double i = static_cast<double>(n_);
            const limite basso{(t - primo_ - tolleranza) / i, riga, t};
            const limite alto{(t - primo_ + tolleranza) / i, riga, t};
            if (alto.passo <= 0.0)
                rifiuta_riga(percorso, riga, "i tempi non crescono (t = " + testo_numero(t) + " s).");
            if (basso.passo > massimo_.passo)
                rifiuta_non_uniforme(percorso, massimo_, basso);
            if (alto.passo < minimo_.passo)
                rifiuta_non_uniforme(percorso, minimo_, alto);
            if (basso.passo > minimo_.passo)
                minimo_ = basso;
            if (alto.passo < massimo_.passo)
                massimo_ = alto;
        }
        ultimo_ = t;
        ++n_;
    }

    double passo() const
    {
        if (n_ < 2)
            return 0.0;
        const double stima =
            std::clamp((ultimo_ - primo_) / static_cast<double>(n_ - 1), minimo_.passo, massimo_.passo);
        double scala = 1.0;
        for (int cifre = 0; cifre <= 17; ++cifre, scala *= 10.0) {
            const double decimale_corto = std::round(stima * scala) / scala;
            if (decimale_corto > 0.0 && decimale_corto >= minimo_.passo && decimale_corto <= massimo_.passo)
                return decimale_corto;
        }
        return stima;
    }

    // The first time, when it is not 0 within the digits printed.
    std::optional<double> inizio() const
    {
        if (n_ == 0 || std::fabs(primo_) <= mezza_primo_)
            return std::nullopt;
        return primo_;
    }

private:
    // A bound of the steps that fit, and the time that set it.
    struct limite {
        double passo;
        std::size_t riga;
        double t;
    };

    [[noreturn]] static void rifiuta_non_uniforme(const std::string& percorso, const limite& prima,
                                                  const limite& dopo)
    {
        rifiuta(percorso, "ha i tempi a passo non uniforme tra la riga " + std::to_string(prima.riga) + " (t = " +
                              testo_numero(prima.t) + " s) e la riga " + std::to_string(dopo.riga) + " (t = " +
                              testo_numero(dopo.t) + " s).");
    }

    std::size_t n_ = 0;
    double primo_ = 0.0, mezza_primo_ = 0.0, ultimo_ = 0.0, relativo_ = 0.0;
    limite minimo_{-std::numeric_limits<double>::infinity(), 0, 0.0};
    limite massimo_{std::numeric_limits<double>::infinity(), 0, 0.0};
};

bool riconosce(std::string_view contenuto)
{
    const auto righe = righe_di(contenuto, 2 * massimo_righe_di_testo + campioni_per_riconoscere);
    const auto d = disposizione_di(righe);
    if (!d)
        return false;
    std::size_t campioni = 0;
    for (std::size_t k = prima_riga_di_campioni(righe, *d); k < righe.size() && campioni < campioni_per_riconoscere;
         k = prossima_piena(righe, k + 1), ++campioni) {
        const auto numeri = numeri_riga(righe[k], d->segno);
        if (!numeri || numeri->size() != d->colonne)
            return false;
    }
    return campioni >= 2;
}

registrazione leggi(const std::string& percorso, std::string_view contenuto, const opzioni_lettura& opzioni)
{
    const double divisore = divisore_o_rifiuta(percorso, opzioni.unita);
    const auto righe = righe_di(contenuto);
    const auto d = disposizione_di(righe);
    if (!d)
        rifiuta(percorso, "non contiene colonne di numeri.");

    double passo = opzioni.passo;
    std::optional<std::size_t> dichiarati;
    if (d->npts_dt) {
        const auto testa = *numeri_riga(righe[d->prima], d->segno);
        dichiarati = conteggio(testa[0]);
        if (!dichiarati)
            rifiuta_riga(percorso, d->prima + 1, "il primo numero non è un numero di campioni.");
        controlla_dichiarati(percorso, *dichiarati);
        if (passo == 0.0)
            passo = testa[1];
    }
    if (d->colonne == 1 && passo == 0.0)
        rifiuta(percorso, "ha una sola colonna e non dice il passo: va indicato il passo di campionamento.");

    std::vector<double> valori;
    passo_dei_tempi tempi;
    for (std::size_t k = prima_riga_di_campioni(righe, *d); k < righe.size(); k = prossima_piena(righe, k + 1)) {
        const auto pezzi = parole(righe[k], separatori(d->segno));
        double numeri[2] = {0.0, 0.0};
        for (std::size_t j = 0; j < pezzi.size(); ++j) {
            const auto v = valore(pezzi[j], d->segno);
            if (!v)
                rifiuta_non_numero(percorso, k + 1, pezzi[j]);
            numeri[std::min<std::size_t>(j, 1)] = *v;
        }
        if (pezzi.size() != d->colonne)
            rifiuta_riga(percorso, k + 1, "attesi " + std::to_string(d->colonne) + " numeri, trovati " +
                                              std::to_string(pezzi.size()) + ".");
        if (valori.size() == massimo_campioni)
            rifiuta_troppi(percorso);
        if (d->colonne == 2)
            tempi.aggiungi(percorso, numeri[0], pezzi[0], k + 1);
        valori.push_back(numeri[d->colonne - 1]);
    }
    if (dichiarati)
        controlla_conteggio(percorso, *dichiarati, valori.size());
    if (d->colonne == 2)
        passo = tempi.passo();

    registrazione r = registrazione_da(percorso, std::move(valori), passo, divisore);
    r.origine.unita = opzioni.unita;
    if (const auto inizio = tempi.inizio())
        r.avviso = "I tempi del file \"" + percorso + "\" partono da " + testo_numero(*inizio) +
                   " s: la registrazione è letta a partire da 0 s.";
    return r;
}

} // namespace

bool testo_senza_passo(std::string_view contenuto)
{
    const auto d = disposizione_di(righe_di(contenuto, 2 * massimo_righe_di_testo + campioni_per_riconoscere));
    return d && d->colonne == 1 && !d->npts_dt;
}

const formato_registrazione formato_testo{"testo a colonne", &riconosce, &leggi};

#include "finestre/descrizione_registrazione.h"

#include "core/formato.h"
#include "core/unita.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

namespace {

double massimo_assoluto(const registrazione& r)
{
    double massimo = 0.0;
    for (double a : r.acc_suolo)
        massimo = std::max(massimo, std::abs(a));
    return massimo;
}

std::string pga(const registrazione& r)
{
    const double massimo = massimo_assoluto(r);
    std::string testo = "PGA " + tre_cifre(massimo) + " g";
    const origine_registrazione& o = r.origine;
    if (o.unita.empty() || unita_per_g(o.unita) == 1.0)
        return testo;
    if (std::isfinite(o.pga_dichiarata))
        return testo + " (" + tre_cifre(o.pga_dichiarata) + " " + o.unita + " dichiarata)";
    if (const auto fattore = unita_per_g(o.unita))
        return testo + " (" + tre_cifre(massimo * *fattore) + " " + o.unita + ")";
    return testo;
}

void aggiungi(std::string& riga, std::string_view etichetta, const std::string& valore)
{
    if (valore.empty())
        return;
    riga += riga.empty() ? "" : " · ";
    riga += etichetta;
    riga += valore;
}

} // namespace

std::string descrizione_registrazione(const registrazione& r)
{
    const origine_registrazione& o = r.origine;
    std::string prima;
    aggiungi(prima, "", std::filesystem::path(o.file).filename().string());
    aggiungi(prima, "formato ", o.formato);
    aggiungi(prima, "", std::to_string(r.num_punti()) + " campioni");
    aggiungi(prima, "passo ", tre_cifre(passo_registrazione(r)) + " s");
    aggiungi(prima, "", pga(r));
    std::string seconda;
    aggiungi(seconda, "stazione ", o.stazione);
    aggiungi(seconda, "evento ", o.evento);
    aggiungi(seconda, "data ", o.data);
    aggiungi(seconda, "componente ", o.componente);
    return seconda.empty() ? prima : prima + "\n" + seconda;
}

std::string descrizione_elaborata(const registrazione& letta, const registrazione& elaborata)
{
    const std::string come_letta = descrizione_registrazione(letta);
    if (elaborata.origine.elaborazione.empty())
        return come_letta;
    return come_letta + "\nelaborata: " + elaborata.origine.elaborazione + " · " +
           std::to_string(elaborata.num_punti()) + " campioni · PGA " + tre_cifre(massimo_assoluto(elaborata)) + " g";
}

#include "riga_comando/uscita_csv.h"

#include "core/testo_csv.h"
#include "qt_comune/scrittura_sicura.h"
#include "riga_comando/comune.h"

void scrivi_testo(const std::string& destinazione, const std::string& testo)
{
    if (destinazione == "-")
        scrivi_su_uscita(testo);
    else
        scrivi_testo_sicuro(destinazione, testo);
}

void scrivi_csv_risposta(const richiesta& r, const registrazione& dati, const risposta& x, const parametri& p)
{
    if (!r.file_csv.empty())
        scrivi_testo(r.file_csv, testo_csv(dati, x, p, r.csv_italiano));
}

bool csv_su_uscita(const richiesta& r) { return r.file_csv == "-"; }

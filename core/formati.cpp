#include "core/formati.h"

#include "core/colonne_fisse.h"
#include "core/lettura_a_pezzi.h"
#include "core/lettura_file.h"
#include "core/lettura_testo.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Short names a user may give instead of a format's name.
const std::pair<std::string_view, const formato_registrazione*> alias[] = {
    {"esm", &formato_esm},     {"peer", &formato_peer}, {"cosmos", &formato_cosmos},
    {"csmip", &formato_csmip}, {"knet", &formato_knet}, {"testo", &formato_testo},
};

bool stesso_nome(std::string_view a, std::string_view b) { return a.size() == b.size() && inizia_con(a, b); }

const formato_registrazione& formato_chiesto(const std::string& percorso, std::string_view nome)
{
    if (const formato_registrazione* f = formato_di_nome(nome))
        return *f;
    rifiuta(percorso, "è chiesto nel formato \"" + std::string(nome) + "\", che il programma non conosce (formati letti: " +
                          nomi_dei_formati() + ").");
}

template <typename riconoscimento>
const formato_registrazione& formato_riconosciuto(const std::string& percorso, riconoscimento riconosce)
{
    for (const formato_registrazione& f : formati_registrazione())
        if (riconosce(f))
            return f;
    rifiuta(percorso, "non è in un formato di registrazione riconosciuto (formati letti: " + nomi_dei_formati() + ").");
}

// The record in the format named by opzioni.formato or, when none is named, in the first
// that recognises the file.
template <typename riconoscimento, typename lettura>
registrazione leggi_nel_formato(const std::string& percorso, const opzioni_lettura& opzioni,
                                riconoscimento riconosce, lettura leggi)
{
    const formato_registrazione& formato = opzioni.formato.empty() ? formato_riconosciuto(percorso, riconosce)
                                                                   : formato_chiesto(percorso, opzioni.formato);
    // A format asked for is checked as one recognised would be: nothing else is read as it.
    if (!opzioni.formato.empty() && !riconosce(formato))
        rifiuta(percorso, "non è nel formato " + std::string(formato.nome) + " che è stato chiesto.");
    if (opzioni.canale > 1 && formato.nome != formato_csmip.nome)
        rifiuta(percorso, "ha un solo canale: il canale " + std::to_string(opzioni.canale) + " non c'è.");
    registrazione r = leggi(formato);
    r.origine.file = percorso;
    r.origine.formato = formato.nome;
    return r;
}

// The formats with a header of their own are recognised by its first lines, which this
// start of a file holds.
constexpr std::size_t byte_di_intestazione = std::size_t{1} << 20;

std::string inizio_del_file(file_a_pezzi& file)
{
    std::string inizio(static_cast<std::size_t>(std::min<std::uint64_t>(file.dimensione(), byte_di_intestazione)),
                       '\0');
    inizio.resize(file.leggi(0, inizio));
    return inizio;
}

// The bytes of a file, telling a listener how far into it each piece starts.
class file_ascoltato : public sorgente_testo {
public:
    file_ascoltato(file_a_pezzi& file, const ascolto_avanzamento& ascolto) : file_(file), ascolto_(ascolto) {}

    std::size_t leggi(std::uint64_t da, std::span<char> dove) override
    {
        const double dimensione = static_cast<double>(file_.dimensione());
        if (ascolto_ && dimensione > 0.0 && !ascolto_(std::min(1.0, static_cast<double>(da) / dimensione)))
            throw lavoro_annullato("lettura annullata");
        return file_.leggi(da, dove);
    }

private:
    file_a_pezzi& file_;
    ascolto_avanzamento ascolto_;
};

// A file whose format is looked for: plain text and fixed columns a piece at a time, the
// headers of the other formats in the file's first MiB; any format is read a piece at a time.
class file_in_esame {
public:
    file_in_esame(const std::string& percorso, std::size_t byte_per_pezzo, const ascolto_avanzamento& ascolto = {})
        : file_(percorso), ascoltato_(file_, ascolto), inizio_(inizio_del_file(file_)),
          righe_(ascoltato_, byte_per_pezzo)
    {
    }

    bool riconosciuto_da(const formato_registrazione& f)
    {
        if (f.nome == formato_testo.nome)
            return riconosce_testo(righe_);
        if (f.nome == formato_colonne_fisse.nome)
            return riconosce_colonne_fisse(righe_);
        return f.riconosce(inizio_);
    }

    righe_a_pezzi& righe() { return righe_; }

private:
    file_a_pezzi file_;
    file_ascoltato ascoltato_;
    std::string inizio_;
    righe_a_pezzi righe_;
};

// What a file does not state, for the first format of the table that `riconosce`
// accepts: `senza_passo` and `canali` look at it as plain text and as CSMIP.
template <typename riconoscimento, typename passo_mancante, typename componenti>
da_chiedere da_chiedere_per(riconoscimento riconosce, passo_mancante senza_passo, componenti canali)
{
    da_chiedere chiesto;
    for (const formato_registrazione& f : formati_registrazione())
        if (riconosce(f)) {
            chiesto.formato = f.nome;
            if (f.nome == formato_testo.nome) {
                chiesto.unita = true;
                chiesto.passo = senza_passo();
            } else if (f.nome == formato_csmip.nome) {
                if (std::vector<std::string> trovati = canali(); trovati.size() > 1)
                    chiesto.canali = std::move(trovati);
            }
            break;
        }
    return chiesto;
}

} // namespace

const formato_registrazione* formato_di_nome(std::string_view nome)
{
    for (const formato_registrazione& f : formati_registrazione())
        if (stesso_nome(f.nome, nome))
            return &f;
    for (const auto& [breve, formato] : alias)
        if (stesso_nome(breve, nome))
            return formato;
    return nullptr;
}

std::string nomi_dei_formati()
{
    std::string nomi;
    for (const formato_registrazione& f : formati_registrazione())
        nomi += (nomi.empty() ? "" : ", ") + std::string(f.nome);
    return nomi;
}

std::span<const formato_registrazione> formati_registrazione()
{
    // In the order they are tried: the formats with a header of their own first, plain
    // text after them since it takes any column of numbers, and the program's own
    // fixed columns last, since it takes anything.
    static const formato_registrazione tabella[] = {
        formato_esm, formato_peer, formato_cosmos, formato_csmip, formato_knet, formato_testo,
        formato_colonne_fisse,
    };
    return tabella;
}

registrazione leggi_contenuto(const std::string& percorso, std::string_view contenuto, const opzioni_lettura& opzioni)
{
    return leggi_nel_formato(
        percorso, opzioni, [&](const formato_registrazione& f) { return f.riconosce(contenuto); },
        [&](const formato_registrazione& f) { return f.leggi(percorso, contenuto, opzioni); });
}

registrazione leggi_file_registrazione(const std::string& percorso, const opzioni_lettura& opzioni,
                                       std::size_t byte_per_pezzo, const ascolto_avanzamento& avanzamento)
{
    file_in_esame file(percorso, byte_per_pezzo, avanzamento);
    return leggi_nel_formato(
        percorso, opzioni, [&](const formato_registrazione& f) { return file.riconosciuto_da(f); },
        [&](const formato_registrazione& f) { return f.leggi_righe(percorso, file.righe(), opzioni); });
}

registrazione leggi_registrazione(const std::string& percorso, const opzioni_lettura& opzioni,
                                  const ascolto_avanzamento& avanzamento)
{
    registrazione r = leggi_file_registrazione(percorso, opzioni, pezzo_di_lettura, avanzamento);
    if (r.passo == 0.0)
        r.passo = passo_uniforme(r.tempo);
    return r;
}

da_chiedere cosa_chiedere(std::string_view contenuto)
{
    return da_chiedere_per([&](const formato_registrazione& f) { return f.riconosce(contenuto); },
                           [&] { return testo_senza_passo(contenuto); }, [&] { return componenti_csmip(contenuto); });
}

da_chiedere cosa_chiedere_al_file(const std::string& percorso)
{
    file_in_esame file(percorso, pezzo_di_lettura);
    return da_chiedere_per([&](const formato_registrazione& f) { return file.riconosciuto_da(f); },
                           [&] { return testo_senza_passo(file.righe()); },
                           [&] { return componenti_csmip(file.righe()); });
}

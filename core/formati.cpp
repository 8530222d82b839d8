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
                                       std::size_t byte_per_pezzo)
{
    file_a_pezzi file(percorso);
    const std::string inizio = inizio_del_file(file);
    righe_a_pezzi righe(file, byte_per_pezzo);
    // Plain text is read a piece at a time; the other formats, whose files are never
    // larger than their samples make them, whole.
    std::string contenuto;
    bool letto = false;
    const auto tutto = [&]() -> std::string_view {
        if (!letto)
            contenuto = tutto_il_file(file);
        letto = true;
        return contenuto;
    };
    const auto riconosce = [&](const formato_registrazione& f) {
        if (f.nome == formato_testo.nome)
            return riconosce_testo(righe);
        if (f.nome == formato_colonne_fisse.nome)
            return f.riconosce(tutto());
        return f.riconosce(inizio);
    };
    const auto leggi = [&](const formato_registrazione& f) {
        return f.nome == formato_testo.nome ? leggi_testo(percorso, righe, opzioni)
                                            : f.leggi(percorso, tutto(), opzioni);
    };
    return leggi_nel_formato(percorso, opzioni, riconosce, leggi);
}

da_chiedere cosa_chiedere(std::string_view contenuto)
{
    da_chiedere chiesto;
    for (const formato_registrazione& f : formati_registrazione())
        if (f.riconosce(contenuto)) {
            chiesto.formato = f.nome;
            if (f.nome == formato_testo.nome) {
                chiesto.unita = true;
                chiesto.passo = testo_senza_passo(contenuto);
            } else if (f.nome == formato_csmip.nome) {
                if (std::vector<std::string> canali = componenti_csmip(contenuto); canali.size() > 1)
                    chiesto.canali = std::move(canali);
            }
            break;
        }
    return chiesto;
}

#include "core/formati.h"

#include "core/colonne_fisse.h"
#include "core/lettura_testo.h"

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

const formato_registrazione& formato_riconosciuto(const std::string& percorso, std::string_view contenuto)
{
    for (const formato_registrazione& f : formati_registrazione())
        if (f.riconosce(contenuto))
            return f;
    rifiuta(percorso, "non è in un formato di registrazione riconosciuto (formati letti: " + nomi_dei_formati() + ").");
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
    const formato_registrazione& formato = opzioni.formato.empty() ? formato_riconosciuto(percorso, contenuto)
                                                                   : formato_chiesto(percorso, opzioni.formato);
    // A format asked for is checked as one recognised would be: nothing else is read as it.
    if (!opzioni.formato.empty() && !formato.riconosce(contenuto))
        rifiuta(percorso, "non è nel formato " + std::string(formato.nome) + " che è stato chiesto.");
    if (opzioni.canale > 1 && formato.nome != formato_csmip.nome)
        rifiuta(percorso, "ha un solo canale: il canale " + std::to_string(opzioni.canale) + " non c'è.");
    registrazione r = formato.leggi(percorso, contenuto, opzioni);
    r.origine.file = percorso;
    r.origine.formato = formato.nome;
    return r;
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

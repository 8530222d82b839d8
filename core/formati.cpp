#include "core/colonne_fisse.h"
#include "core/registrazione.h"

#include <array>

std::span<const formato_registrazione> formati_registrazione()
{
    static const std::array formati{formato_colonne_fisse};
    return formati;
}

registrazione leggi_contenuto(const std::string& percorso, std::string_view contenuto,
                              const opzioni_lettura& opzioni)
{
    for (const formato_registrazione& formato : formati_registrazione()) {
        const bool scelto = opzioni.formato.empty() ? formato.riconosce(contenuto)
                                                    : formato.nome == opzioni.formato;
        if (!scelto)
            continue;
        registrazione r = formato.leggi(percorso, contenuto, opzioni);
        r.origine.file = percorso;
        r.origine.formato = formato.nome;
        return r;
    }
    throw errore_lettura("Il file \"" + percorso + "\" non è in un formato di registrazione riconosciuto.");
}

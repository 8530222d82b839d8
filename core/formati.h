#pragma once
#include "core/registrazione.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class righe_a_pezzi;

// The formats of strong-motion archives, each recognised by the content of the file.
extern const formato_registrazione formato_esm;     // ESM / ITACA ASCII (.ASC, older .DAT)
extern const formato_registrazione formato_peer;    // PEER NGA .AT2
extern const formato_registrazione formato_cosmos;  // COSMOS v1.20 (.V2, .v2c)
extern const formato_registrazione formato_csmip;   // CSMIP / DMG corrected .V2, three channels
extern const formato_registrazione formato_knet;    // K-NET and KiK-net ASCII
extern const formato_registrazione formato_testo;   // one or two columns of plain text

// What leggi_contenuto takes from opzioni_lettura because the file does not state it.
struct da_chiedere {
    std::string_view formato;         // the format that recognises the file; empty: none
    bool unita = false;               // plain text: the unit of the accelerations
    bool passo = false;               // one column of plain text without "npts dt": the step
    std::vector<std::string> canali;  // several channels: their components, in the file's order
};

// What the file in `contenuto` does not state, for the format that recognises it.
da_chiedere cosa_chiedere(std::string_view contenuto);
// The same of the file at `percorso`, plain text looked at a piece at a time. Throws errore_lettura.
da_chiedere cosa_chiedere_al_file(const std::string& percorso);

// Plain text read line by line from `righe`, which may stand anywhere: whether it is in
// formato_testo, and its record as formato_testo reads it.
bool riconosce_testo(righe_a_pezzi& righe);
registrazione leggi_testo(const std::string& percorso, righe_a_pezzi& righe, const opzioni_lettura& opzioni);

// For cosa_chiedere: whether plain text is one column without "npts dt", and the
// components of the channels of a CSMIP file.
bool testo_senza_passo(std::string_view contenuto);
bool testo_senza_passo(righe_a_pezzi& righe);
std::vector<std::string> componenti_csmip(std::string_view contenuto);
std::vector<std::string> componenti_csmip(righe_a_pezzi& righe);

// The format a user names: a name of the table or a short alias (esm, peer,
// cosmos, csmip, knet, testo), in any case; none when no format has that name.
const formato_registrazione* formato_di_nome(std::string_view nome);

// The record in the file at `percorso`, as leggi_contenuto reads its content, but a piece of
// `byte_per_pezzo` at a time, so that memory follows the samples kept, not the bytes;
// `avanzamento` as for leggi_registrazione.
registrazione leggi_file_registrazione(const std::string& percorso, const opzioni_lettura& opzioni,
                                       std::size_t byte_per_pezzo, const ascolto_avanzamento& avanzamento = {});

// The names of the table, comma separated, for messages.
std::string nomi_dei_formati();

// The record in `contenuto` (the whole file read from `percorso`): in the format named by
// opzioni.formato (a name of the table or a short alias, any case) when it is set,
// otherwise in the first format of the table that recognises the content. Fills
// origine.file and origine.formato; throws errore_lettura naming the file.
registrazione leggi_contenuto(const std::string& percorso, std::string_view contenuto,
                              const opzioni_lettura& opzioni);

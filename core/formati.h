#pragma once
#include "core/registrazione.h"

#include <cstddef>
#include <string>
#include <string_view>

// The formats of strong-motion archives, each recognised by the content of the file.
extern const formato_registrazione formato_esm;     // ESM / ITACA ASCII (.ASC, older .DAT)
extern const formato_registrazione formato_peer;    // PEER NGA .AT2
extern const formato_registrazione formato_cosmos;  // COSMOS v1.20 (.V2, .v2c)
extern const formato_registrazione formato_csmip;   // CSMIP / DMG corrected .V2, three channels
extern const formato_registrazione formato_knet;    // K-NET and KiK-net ASCII
extern const formato_registrazione formato_testo;   // one or two columns of plain text

// The format a user names: a name of the table or a short alias (esm, peer,
// cosmos, csmip, knet, testo), in any case; none when no format has that name.
const formato_registrazione* formato_di_nome(std::string_view nome);

// The names of the table, comma separated, for messages.
std::string nomi_dei_formati();

// The record in `contenuto` (the whole file read from `percorso`): in the format named by
// opzioni.formato (a name of the table or a short alias, any case) when it is set,
// otherwise in the first format of the table that recognises the content. Fills
// origine.file and origine.formato; throws errore_lettura naming the file.
registrazione leggi_contenuto(const std::string& percorso, std::string_view contenuto,
                              const opzioni_lettura& opzioni);

#pragma once
#include "core/avanzamento_lavoro.h"
#include "core/registrazione.h"
#include "core/valori_calcolo.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts that the main window shows around the computation.
inline constexpr std::string_view messaggio_manca_accelerogramma =
    "non hai caricato il file dell accelerogramma!";
inline constexpr std::string_view messaggio_manca_calcolo = "non hai eseguito il calcolo!";
inline constexpr std::string_view messaggio_instabile =
    "Il procedimento non è stabile!  il rapporto K/m<7000";
inline constexpr std::string_view titolo_calcolo = "Calcolo...........";

// Either the three values or the one message that tells the user why not.
struct lettura_parametri {
    std::optional<parametri> valori;
    std::string messaggio;
};

// A number as the grid's cells hold it, blanks around it ignored, an empty
// text 0; none, and the message in `messaggio`, when it is not a number.
// `di_cosa` names it in the message: "della massa". A decimal comma gets the
// hint that the separator is the point.
std::optional<double> leggi_valore(std::string_view testo, std::string_view di_cosa, std::string& messaggio);

// Reads the value cells of the grid rows 0, 1, 2. Blanks around a number are
// ignored and an empty cell is 0; a text that is not a number, m <= 0, k < 0,
// c < 0 and a mass so small that k/m or c/m is not finite are refused with a
// message naming the parameter.
lettura_parametri leggi_parametri(std::string_view cella_massa, std::string_view cella_elastica,
                                  std::string_view cella_viscosa);

// The response of the oscillator p to the record r, by the scheme p.schema.
risposta calcola(const registrazione& r, const parametri& p);

// The same into x, whatever it held: its series keep their storage, so a
// session that computes again and again (a slider moved) touches no fresh
// memory and the C library does not give it back to the system in between.
// `avanzamento` hears the part of the samples done, 0 to 1, now and then; when it answers
// no, the computation stops and throws lavoro_annullato, and x holds no response to use.
void calcola(const registrazione& r, const parametri& p, risposta& x, const ascolto_avanzamento& avanzamento = {});

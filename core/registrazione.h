#pragma once
#include "core/avanzamento_lavoro.h"
#include "core/errore_lettura.h"
#include "core/valori_registrazione.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

class righe_a_pezzi;

// One format of record files: its name, whether the start of a file looks like
// it, and its reader, of the whole file in `contenuto` or of its lines read a
// piece at a time (core/lettura_a_pezzi.h); each throws errore_lettura with a
// message naming `percorso`.
struct formato_registrazione {
    std::string_view nome;
    bool (*riconosce)(std::string_view contenuto);
    registrazione (*leggi)(const std::string& percorso, std::string_view contenuto,
                           const opzioni_lettura& opzioni);
    registrazione (*leggi_righe)(const std::string& percorso, righe_a_pezzi& righe,
                                 const opzioni_lettura& opzioni);
};

// The formats read, in the order they are tried.
std::span<const formato_registrazione> formati_registrazione();

// The record in `contenuto`, read by the format that opzioni.formato names or,
// when none is named, by the first format that recognises it; origine.file is
// `percorso` and origine.formato the format's name. Throws errore_lettura.
registrazione leggi_contenuto(const std::string& percorso, std::string_view contenuto,
                              const opzioni_lettura& opzioni = {});

// The record in the file at `percorso`, as leggi_contenuto reads it (leggi_file_registrazione
// in core/formati.h: memory follows the samples kept, not the bytes). `avanzamento` hears the
// part of the file's bytes read, now and then; when it answers no, the reading stops and
// throws lavoro_annullato.
registrazione leggi_registrazione(const std::string& percorso, const opzioni_lettura& opzioni = {},
                                  const ascolto_avanzamento& avanzamento = {});

// The step of times spaced evenly within a millionth of the step; 0 when they
// are not, or there are fewer than two.
double passo_uniforme(const std::vector<double>& tempo);

// The step of a record, the one its stability is judged on: the step it states, else
// the step of its evenly spaced times, else the longest interval between successive
// increasing times (the longest step a scheme takes); 0 with fewer than two samples.
double passo_registrazione(const registrazione& r);

#pragma once
#include "core/reticolo.h"
#include "core/scelta_norma.h"
#include "core/sessione.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Names of the code spectra, in the order of the dialog's list and of norma_spettro.
inline constexpr std::array<std::string_view, 5> nomi_norme{"nessuno", "NTC 2018 orizzontale", "NTC 2018 verticale",
                                                            "EC8 tipo 1", "EC8 tipo 2"};

// What the "Spettro" tab of "Impostazioni" chooses: the session's choices.
using impostazioni_spettro = scelte_spettro;

// Damping ratios from percentages separated by commas, semicolons or blanks
// ("2, 5, 10"); a point is the decimal separator. None, with `messaggio` set,
// for a text that is not such a list or a value outside 0 ... 100 %.
std::optional<std::vector<double>> leggi_smorzamenti(std::string_view testo, std::string& messaggio);

// The percentages as leggi_smorzamenti reads them: "2, 5, 10".
std::string testo_smorzamenti(const std::vector<double>& smorzamenti);

// The constant-ductility spectrum's targets, separated as the dampings: each a finite
// number not below 1, from one to duttilita_massime of them. None, with `messaggio` set, otherwise.
inline constexpr std::size_t duttilita_massime = 8;
std::optional<std::vector<double>> leggi_duttilita(std::string_view testo, std::string& messaggio);

// The targets as leggi_duttilita reads them: "1.5, 2, 4, 6".
std::string testo_duttilita(const std::vector<double>& duttilita);

// The national grid in `cartella`, read at the first call and kept; read again
// only when asked for another folder. Throws errore_lettura.
const reticolo& reticolo_nazionale(const std::filesystem::path& cartella);

// The code spectrum of the settings at 5 % damping with its caption, none for "nessuno"; the grid is read from
// `cartella` only for a site given by coordinates. Throws errore_parametri for a
// site off the grid or values a code does not take, errore_lettura for the grid's file.
std::optional<norma_disegnata> norma_di(const impostazioni_spettro& s, const std::filesystem::path& cartella);

// One line for the dialog: the site's ag, F0, TC* and the spectrum's corners,
// or why there is no code spectrum.
std::string riga_norma(const impostazioni_spettro& s, const std::filesystem::path& cartella);

/*
 * Draws and clears the progress line of an avanzamento on standard error. The constructor records
 * whether standard error is a terminal, the start time and the wait read from the environment.
 * Each call of operator() checks that flag, the wait and the redraw interval before writing, and
 * the destructor erases the line only if one was drawn.
 */
#include "riga_comando/avanzamento.h"

#include "core/numeri.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {

constexpr auto fra_due_righe = std::chrono::milliseconds(200);  // the line is not redrawn faster

// Shorter work says nothing.
std::chrono::steady_clock::duration attesa_scelta()
{
    std::optional<double> secondi;
    if (const char* valore = std::getenv("ONDALIA_AVANZAMENTO_DOPO"))
        secondi = converti_numero(valore);
    // An unset variable, a text that is not a number, NaN, a negative value or a million seconds
    // or more all fall back to one second.
    const double scelti = secondi && *secondi >= 0.0 && *secondi < 1e6 ? *secondi : 1.0;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(scelti));
}

std::string riga(const std::string& cosa, double fatto, double secondi)
{
    // The elapsed time is scaled by the part still to do: 20 s at 0.25 done gives 20 × 0.75 / 0.25
    // = 60 s. With nothing done yet, no estimate exists and 0 is shown.
    const double restano = fatto > 0.0 ? secondi * (1.0 - fatto) / fatto : 0.0;
    char testo[160];
    std::snprintf(testo, sizeof testo, "\r%s: %3.0f %%, restano circa %.0f s\033[K", cosa.c_str(),
                  std::floor(fatto * 100.0), std::ceil(restano));
    return testo;
}

} // namespace

avanzamento::avanzamento(std::string cosa)
    : cosa_(std::move(cosa)), terminale_(isatty(STDERR_FILENO) == 1), inizio_(orologio::now()), ultima_riga_(inizio_),
      attesa_(attesa_scelta())
{
}

avanzamento::~avanzamento()
{
    if (mostrato_)
        std::fputs("\r\033[K", stderr);
}

void avanzamento::operator()(double fatto)
{
    if (!terminale_)
        return;
    const orologio::time_point adesso = orologio::now();
    if (adesso - inizio_ < attesa_ || (mostrato_ && adesso - ultima_riga_ < fra_due_righe))
        return;
    const double secondi = std::chrono::duration<double>(adesso - inizio_).count();
    std::fputs(riga(cosa_, std::clamp(fatto, 0.0, 1.0), secondi).c_str(), stderr);
    std::fflush(stderr);
    mostrato_ = true;
    ultima_riga_ = adesso;
}

ascolto_avanzamento avanzamento::ascolto()
{
    return [this](double fatto) {
        (*this)(fatto);
        return true;
    };
}

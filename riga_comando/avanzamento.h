#pragma once
#include "core/avanzamento_lavoro.h"

#include <chrono>
#include <string>

// The progress of a long command on standard error, one line rewritten with
// the percentage and the time left, when standard error is a terminal and the
// work has lasted a second (or the seconds ONDALIA_AVANZAMENTO_DOPO says); nothing
// on a pipe or a file. The line is cleared when the object goes.
class avanzamento {
public:
    explicit avanzamento(std::string cosa);
    ~avanzamento();
    avanzamento(const avanzamento&) = delete;
    avanzamento& operator=(const avanzamento&) = delete;

    // The part done, 0 to 1; from one thread only.
    void operator()(double fatto);
    // A listener that shows what it hears and never gives the work up; it lasts as long as this.
    ascolto_avanzamento ascolto();

private:
    using orologio = std::chrono::steady_clock;
    std::string cosa_;
    bool terminale_;
    orologio::time_point inizio_, ultima_riga_;
    orologio::duration attesa_;
    bool mostrato_ = false;
};

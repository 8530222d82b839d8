#include "core/lettura_a_pezzi.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view bom = "\xEF\xBB\xBF";

bool fine_riga(char c) { return c == '\r' || c == '\n'; }

} // namespace

std::size_t sorgente_in_memoria::leggi(std::uint64_t da, std::span<char> dove)
{
    if (da >= testo_.size())
        return 0;
    const std::size_t quanti = std::min<std::size_t>(dove.size(), testo_.size() - da);
    std::memcpy(dove.data(), testo_.data() + da, quanti);
    return quanti;
}

righe_a_pezzi::righe_a_pezzi(sorgente_testo& sorgente, std::size_t byte_per_pezzo)
    : sorgente_(sorgente), pezzo_(std::max<std::size_t>(byte_per_pezzo, 1), '\0')
{
    char testa[bom.size()];
    if (sorgente_.leggi(0, testa) == bom.size() && std::string_view(testa, bom.size()) == bom)
        inizio_ = bom.size();
    partenza_ = dove();
}

void righe_a_pezzi::torna(const posizione& p)
{
    if (p.byte >= inizio_ && p.byte < inizio_ + letti_) {
        cursore_ = static_cast<std::size_t>(p.byte - inizio_);
    } else {
        inizio_ = p.byte;
        letti_ = 0;
        cursore_ = 0;
    }
    numero_ = p.numero;
    in_riga_ = p.in_riga;
}

// Whether a byte is left to read, loading the next piece when this one is used up.
bool righe_a_pezzi::carica()
{
    if (cursore_ < letti_)
        return true;
    inizio_ += letti_;
    cursore_ = 0;
    letti_ = sorgente_.leggi(inizio_, pezzo_);
    return letti_ > 0;
}

bool righe_a_pezzi::a_fine_riga() { return !carica() || fine_riga(pezzo_[cursore_]); }

void righe_a_pezzi::salta_fine_riga()
{
    // An empty line ended by LF, the most common by far in a file of empty lines.
    if (cursore_ < letti_ && pezzo_[cursore_] == '\n') {
        ++cursore_;
        return;
    }
    while (carica()) {
        const std::size_t trovato = std::string_view(pezzo_).substr(cursore_, letti_ - cursore_).find_first_of("\r\n");
        if (trovato != std::string_view::npos) {
            cursore_ += trovato;
            break;
        }
        cursore_ = letti_;
    }
    if (!carica())
        return;
    const char fine = pezzo_[cursore_++];
    if (fine == '\r' && carica() && pezzo_[cursore_] == '\n')
        ++cursore_;
}

void righe_a_pezzi::salta(std::string_view caratteri)
{
    while (carica()) {
        const std::size_t trovato =
            std::string_view(pezzo_).substr(cursore_, letti_ - cursore_).find_first_not_of(caratteri);
        if (trovato != std::string_view::npos) {
            cursore_ += trovato;
            return;
        }
        cursore_ = letti_;
    }
}

bool righe_a_pezzi::prossima()
{
    if (in_riga_)
        salta_fine_riga();
    in_riga_ = carica();
    if (in_riga_)
        ++numero_;
    return in_riga_;
}

bool righe_a_pezzi::prossima_piena()
{
    while (prossima()) {
        salta(" \t");
        // A run of LF is as many empty lines, passed at once: but for the last, whose end
        // prossima takes.
        const std::size_t a_capo = std::min(std::string_view(pezzo_).substr(cursore_, letti_ - cursore_).find_first_not_of('\n'),
                                            letti_ - cursore_);
        if (a_capo > 1) {
            cursore_ += a_capo - 1;
            numero_ += a_capo - 1;
        }
        if (!a_fine_riga())
            return true;
    }
    return false;
}

void righe_a_pezzi::scegli_separatori(std::string_view separatori)
{
    if (separatori == separatori_)
        return;
    separatori_ = separatori;
    std::fill(std::begin(separa_), std::end(separa_), false);
    // A line ends at CR or LF whatever parts its words.
    for (const char c : separatori)
        separa_[static_cast<unsigned char>(c)] = !fine_riga(c);
}

std::string_view righe_a_pezzi::prossima_parola(std::string_view separatori)
{
    intera_ = true;
    if (!in_riga_)
        return {};
    scegli_separatori(separatori);
    for (;;) {
        if (!carica())
            return {};
        while (cursore_ < letti_ && separa(pezzo_[cursore_]))
            ++cursore_;
        if (cursore_ < letti_)
            break;
    }
    if (fine_riga(pezzo_[cursore_]))
        return {};

    parola_.clear();
    std::size_t lunghezza = 0;
    for (bool primo_pezzo = true;; primo_pezzo = false) {
        const std::size_t inizio = cursore_;
        while (cursore_ < letti_ && !separa(pezzo_[cursore_]) && !fine_riga(pezzo_[cursore_]))
            ++cursore_;
        const std::size_t lunga = cursore_ - inizio;
        lunghezza += lunga;
        if (primo_pezzo && cursore_ < letti_) {
            intera_ = lunghezza <= massimo_parola;
            return std::string_view(pezzo_).substr(inizio, std::min(lunga, massimo_parola));
        }
        parola_.append(pezzo_, inizio, std::min(lunga, massimo_parola - parola_.size()));
        if (cursore_ < letti_ || !carica())
            break;
    }
    intera_ = lunghezza <= massimo_parola;
    return parola_;
}

std::string_view righe_a_pezzi::avanti_nella_riga(std::size_t quanti)
{
    parola_.clear();
    while (in_riga_ && parola_.size() < quanti && !a_fine_riga()) {
        const std::string_view resto = std::string_view(pezzo_).substr(cursore_, letti_ - cursore_);
        const std::size_t presi = std::min({resto.find_first_of("\r\n"), resto.size(), quanti - parola_.size()});
        if (parola_.empty() && (presi == quanti || presi < resto.size())) {
            cursore_ += presi;
            return resto.substr(0, presi);
        }
        parola_.append(resto.substr(0, presi));
        cursore_ += presi;
    }
    return parola_;
}

bool righe_a_pezzi::resto_contiene(char c)
{
    while (in_riga_ && !a_fine_riga()) {
        const std::string_view resto = std::string_view(pezzo_).substr(cursore_, letti_ - cursore_);
        const std::size_t fine = std::min(resto.find_first_of("\r\n"), resto.size());
        if (resto.substr(0, fine).find(c) != std::string_view::npos)
            return true;
        cursore_ += fine;
    }
    return false;
}

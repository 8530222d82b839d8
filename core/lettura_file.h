#pragma once
#include "core/lettura_a_pezzi.h"

#include <cstdint>
#include <string>

// A regular file read a piece at a time, from any offset. Opening and reading throw
// errore_lettura (core/errore_lettura.h) with a one-line Italian message naming the file;
// a folder, a device and a file too large for a record are refused before anything is read.
class file_a_pezzi : public sorgente_testo {
public:
    explicit file_a_pezzi(const std::string& percorso);
    ~file_a_pezzi() override;
    file_a_pezzi(const file_a_pezzi&) = delete;
    file_a_pezzi& operator=(const file_a_pezzi&) = delete;

    std::size_t leggi(std::uint64_t da, std::span<char> dove) override;
    const std::string& percorso() const { return percorso_; }
    // The size when it was opened.
    std::uint64_t dimensione() const { return dimensione_; }

private:
    std::string percorso_;
    int descrittore_ = -1;
    std::uint64_t dimensione_ = 0;
};

// The whole content of a file, from its start.
std::string tutto_il_file(file_a_pezzi& file);

// The whole content of the file at `percorso`, as tutto_il_file reads it.
std::string leggi_file(const std::string& percorso);

// Italian text for a system error number, for the end of a message line.
std::string testo_errore_sistema(int numero);

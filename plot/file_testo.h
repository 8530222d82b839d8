#pragma once
#include <cstdio>
#include <string>
#include <string_view>

// The one output text file of the plotter, DXF and line-list devices:
// one byte per character, lines ending in CR LF, every write checked.
class file_testo {
public:
    file_testo() = default;
    file_testo(const file_testo&) = delete;
    file_testo& operator=(const file_testo&) = delete;
    file_testo(file_testo&& altro) noexcept;
    file_testo& operator=(file_testo&& altro) noexcept;
    ~file_testo();

    // Closes the current file, then creates (or replaces) the one at percorso.
    bool crea(const std::string& percorso);
    bool aperto() const { return file_ != nullptr; }

    // Throw errore_file when the file is not open or the write fails.
    void scrivi(std::string_view byte);
    void scrivi_riga(std::string_view riga);

    // Bytes written just before the file is closed (the end of a drawing).
    void imposta_chiusura(std::string byte) { chiusura_ = std::move(byte); }
    // Writes the closing bytes, syncs the file to its disk and closes; false
    // when any of them failed.
    bool chiudi();

    // errno of the first creation, write, sync or close that failed since
    // crea; 0 when none did.
    int errore_sistema() const { return errore_; }

private:
    std::FILE* file_ = nullptr;
    std::string chiusura_;
    int errore_ = 0;

    bool riuscito(bool esito);
};

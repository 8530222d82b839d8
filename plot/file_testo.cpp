#include "plot/file_testo.h"

#include "plot/errori.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

file_testo::file_testo(file_testo&& altro) noexcept
    : file_(std::exchange(altro.file_, nullptr)), chiusura_(std::move(altro.chiusura_)), errore_(altro.errore_)
{
}

file_testo& file_testo::operator=(file_testo&& altro) noexcept
{
    if (this != &altro) {
        chiudi();
        file_ = std::exchange(altro.file_, nullptr);
        chiusura_ = std::move(altro.chiusura_);
        errore_ = altro.errore_;
    }
    return *this;
}

file_testo::~file_testo()
{
    chiudi();
}

bool file_testo::crea(const std::string& percorso)
{
    chiudi();
    errore_ = 0;
    file_ = std::fopen(percorso.c_str(), "wb");
    return riuscito(file_ != nullptr);
}

void file_testo::scrivi(std::string_view byte)
{
    if (file_ == nullptr)
        throw errore_file("ERRORE DI I/O: il file di uscita non è aperto");
    if (!riuscito(std::fwrite(byte.data(), 1, byte.size(), file_) == byte.size()))
        throw errore_file("ERRORE DI I/O: scrittura del file di uscita non riuscita");
}

void file_testo::scrivi_riga(std::string_view riga)
{
    scrivi(riga);
    scrivi("\r\n");
}

bool file_testo::chiudi()
{
    if (file_ == nullptr)
        return true;
    bool tutto = riuscito(std::fwrite(chiusura_.data(), 1, chiusura_.size(), file_) == chiusura_.size());
    tutto = riuscito(std::fflush(file_) == 0) && tutto;
    // Some disks (network, quotas) tell of a failed write only when the data
    // reach them; a pipe or a device has nothing to sync.
    tutto = riuscito(fsync(fileno(file_)) == 0 || errno == EINVAL) && tutto;
    tutto = riuscito(std::fclose(file_) == 0) && tutto;
    file_ = nullptr;
    chiusura_.clear();
    return tutto;
}

bool file_testo::riuscito(bool esito)
{
    if (!esito && errore_ == 0)
        errore_ = errno;
    return esito;
}

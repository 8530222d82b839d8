#include "core/lettura_file.h"

#include "core/errore_lettura.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct chiudi_file {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Far more than any record the readers take (two million samples of a few dozen bytes).
constexpr std::size_t massimo_byte = std::size_t{256} << 20;

std::string messaggio(const std::string& percorso, const std::string& motivo)
{
    return "Impossibile leggere il file \"" + percorso + "\": " + motivo + ".";
}

std::string messaggio(const char* azione, const std::string& percorso, int numero)
{
    return std::string("Impossibile ") + azione + " il file \"" + percorso + "\": " +
           testo_errore_sistema(numero) + ".";
}

// Opened without waiting for a writer, so that a FIFO cannot block the
// program; only a regular file is read, since a device or a FIFO may never end.
std::unique_ptr<std::FILE, chiudi_file> apri_in_lettura(const std::string& percorso)
{
    const int descrittore = open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descrittore < 0)
        throw errore_lettura(messaggio("aprire", percorso, errno));
    std::unique_ptr<std::FILE, chiudi_file> file(fdopen(descrittore, "rb"));
    if (!file) {
        const int numero = errno;
        close(descrittore);
        throw errore_lettura(messaggio("aprire", percorso, numero));
    }
    struct stat dati {};
    if (fstat(descrittore, &dati) != 0)
        throw errore_lettura(messaggio("aprire", percorso, errno));
    if (S_ISDIR(dati.st_mode))
        throw errore_lettura(messaggio("aprire", percorso, EISDIR));
    if (!S_ISREG(dati.st_mode))
        throw errore_lettura(messaggio(percorso, "non è un file ma un dispositivo, una coda o un socket"));
    fcntl(descrittore, F_SETFL, fcntl(descrittore, F_GETFL) & ~O_NONBLOCK);
    return file;
}

std::string troppo_grande(const std::string& percorso)
{
    return messaggio(percorso, "è più grande di " + std::to_string(massimo_byte >> 20) +
                                   " MB, troppo per una registrazione");
}

} // namespace

std::string leggi_file(const std::string& percorso)
{
    const auto file = apri_in_lettura(percorso);
    std::string contenuto;
    char blocco[65536];
    std::size_t letti = 0;
    try {
        // Room for the whole file at once: grown by doubling, a string of 255 MB would hold 512.
        struct stat dati {};
        if (fstat(fileno(file.get()), &dati) == 0 && dati.st_size > 0)
            contenuto.reserve(std::min(static_cast<std::size_t>(dati.st_size), massimo_byte));
        while ((letti = std::fread(blocco, 1, sizeof blocco, file.get())) > 0) {
            if (contenuto.size() + letti > massimo_byte)
                throw errore_lettura(troppo_grande(percorso));
            contenuto.append(blocco, letti);
        }
    } catch (const std::bad_alloc&) {
        throw errore_lettura(messaggio("leggere", percorso, ENOMEM));
    }
    if (std::ferror(file.get()))
        throw errore_lettura(messaggio("leggere", percorso, errno));
    return contenuto;
}

std::string testo_errore_sistema(int numero)
{
    switch (numero) {
    case ENOENT: return "il file non esiste";
    case ENOSPC: return "spazio su disco esaurito";
    case EDQUOT: return "spazio concesso sul disco esaurito (quota)";
    case EFBIG: return "file troppo grande";
    case EROFS: return "il disco è in sola lettura";
    case ELOOP: return "troppi collegamenti simbolici nel percorso (forse un ciclo)";
    case EXDEV: return "il file non si può spostare su un altro disco";
    case ETXTBSY: return "il file è un programma in esecuzione";
    case EBUSY: return "il file o il disco è in uso";
    case EACCES: return "accesso negato";
    case EPERM: return "operazione non permessa";
    case ENOTDIR: return "una parte del percorso non è una cartella";
    case EISDIR: return "è una cartella, non un file";
    case ENAMETOOLONG: return "nome troppo lungo";
    case EIO: return "errore di lettura o scrittura del disco";
    case ENOMEM: return "memoria insufficiente";
    case EMFILE:
    case ENFILE: return "troppi file aperti";
    // Never the system's own text: it is English whatever the user reads.
    default: return "errore di sistema " + std::to_string(numero);
    }
}

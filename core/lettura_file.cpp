#include "core/lettura_file.h"

#include "core/errore_lettura.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far more than any record the readers take (two million samples of a few dozen bytes).
constexpr std::uint64_t massimo_byte = std::uint64_t{256} << 20;

std::string messaggio(const std::string& percorso, const std::string& motivo)
{
    return "Impossibile leggere il file \"" + percorso + "\": " + motivo + ".";
}

std::string messaggio(const char* azione, const std::string& percorso, int numero)
{
    return std::string("Impossibile ") + azione + " il file \"" + percorso + "\": " +
           testo_errore_sistema(numero) + ".";
}

std::string troppo_grande(const std::string& percorso)
{
    return messaggio(percorso, "è più grande di " + std::to_string(massimo_byte >> 20) +
                                   " MB, troppo per una registrazione");
}

} // namespace

// Opened without waiting for a writer, so that a FIFO cannot block the
// program; only a regular file is read, since a device or a FIFO may never end.
file_a_pezzi::file_a_pezzi(const std::string& percorso) : percorso_(percorso)
{
    descrittore_ = open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descrittore_ < 0)
        throw errore_lettura(messaggio("aprire", percorso, errno));
    // The destructor does not run when the constructor throws.
    const auto chiudi_e_rifiuta = [&](const std::string& testo) {
        close(descrittore_);
        throw errore_lettura(testo);
    };
    struct stat dati {};
    if (fstat(descrittore_, &dati) != 0)
        chiudi_e_rifiuta(messaggio("aprire", percorso, errno));
    if (S_ISDIR(dati.st_mode))
        chiudi_e_rifiuta(messaggio("aprire", percorso, EISDIR));
    if (!S_ISREG(dati.st_mode))
        chiudi_e_rifiuta(messaggio(percorso, "non è un file ma un dispositivo, una coda o un socket"));
    if (static_cast<std::uint64_t>(dati.st_size) > massimo_byte)
        chiudi_e_rifiuta(troppo_grande(percorso));
    dimensione_ = static_cast<std::uint64_t>(dati.st_size);
    fcntl(descrittore_, F_SETFL, fcntl(descrittore_, F_GETFL) & ~O_NONBLOCK);
}

file_a_pezzi::~file_a_pezzi() { close(descrittore_); }

// A file that grows or shrinks while it is read is read as it is at each piece: it may
// end sooner or later, never past the size bound.
std::size_t file_a_pezzi::leggi(std::uint64_t da, std::span<char> dove)
{
    std::size_t letti = 0;
    while (letti < dove.size()) {
        const ssize_t n = pread(descrittore_, dove.data() + letti, dove.size() - letti, static_cast<off_t>(da + letti));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw errore_lettura(messaggio("leggere", percorso_, errno));
        if (n == 0)
            break;
        letti += static_cast<std::size_t>(n);
    }
    if (da + letti > massimo_byte)
        throw errore_lettura(troppo_grande(percorso_));
    return letti;
}

std::string tutto_il_file(file_a_pezzi& file)
{
    std::string contenuto;
    char blocco[65536];
    try {
        // Room for the whole file at once: grown by doubling, a string of 255 MB would hold 512.
        contenuto.reserve(static_cast<std::size_t>(file.dimensione()));
        while (const std::size_t letti = file.leggi(contenuto.size(), blocco))
            contenuto.append(blocco, letti);
    } catch (const std::bad_alloc&) {
        throw errore_lettura(messaggio("leggere", file.percorso(), ENOMEM));
    }
    return contenuto;
}

std::string leggi_file(const std::string& percorso)
{
    file_a_pezzi file(percorso);
    return tutto_il_file(file);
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

#include "core/lettura_file.h"

#include "core/registrazione.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace {

struct chiudi_file {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// A folder opens here like a file and fails only at the first read.
bool e_cartella(std::FILE* file)
{
    struct stat dati {};
    return fstat(fileno(file), &dati) == 0 && S_ISDIR(dati.st_mode);
}

std::string messaggio(const char* azione, const std::string& percorso, int numero)
{
    return std::string("Impossibile ") + azione + " il file \"" + percorso + "\": " +
           testo_errore_sistema(numero) + ".";
}

std::unique_ptr<std::FILE, chiudi_file> apri_in_lettura(const std::string& percorso)
{
    std::unique_ptr<std::FILE, chiudi_file> file(std::fopen(percorso.c_str(), "rb"));
    if (!file)
        throw errore_lettura(messaggio("aprire", percorso, errno));
    if (e_cartella(file.get()))
        throw errore_lettura(messaggio("aprire", percorso, EISDIR));
    return file;
}

} // namespace

std::string leggi_file(const std::string& percorso)
{
    const auto file = apri_in_lettura(percorso);
    std::string contenuto;
    char blocco[65536];
    std::size_t letti = 0;
    while ((letti = std::fread(blocco, 1, sizeof blocco, file.get())) > 0)
        contenuto.append(blocco, letti);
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

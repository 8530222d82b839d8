#include "qt_comune/errori_sistema.h"

#include <cerrno>

std::string descrivi_errno(int numero)
{
    switch (numero) {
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
    case ENOENT: return "il file o la cartella non esiste";
    case ENOTDIR: return "una parte del percorso non è una cartella";
    case EISDIR: return "è una cartella, non un file";
    case ENAMETOOLONG: return "nome troppo lungo";
    case EIO: return "errore di lettura o scrittura del disco";
    case ENOMEM: return "memoria insufficiente";
    case EMFILE:
    case ENFILE: return "troppi file aperti";
    default: return "errore di sistema " + std::to_string(numero);
    }
}

#include "qt_comune/scrittura_sicura.h"

#include "core/lettura_file.h"
#include "core/testo_sicuro.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// ---- Names removed when SIGINT, SIGTERM or SIGHUP ends the process ----

// Who may touch a registered name: nobody (free for reuse), its owner while
// writing it, the signal handler (ready), or nobody any more (taken).
enum stato_nome : int { libero, in_scrittura, pronto, preso };

// The handler walks this list at any moment, so nodes are never freed, only
// reused, and a node's state changes only by atomic exchange.
struct nome_registrato {
    std::atomic<int> stato{in_scrittura};
    pid_t processo = 0;
    char percorso[PATH_MAX] = {};
    nome_registrato* successivo = nullptr;
};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<nome_registrato*>::is_always_lock_free);

std::atomic<nome_registrato*> registro{nullptr};

extern "C" void al_segnale(int numero)
{
    const int errno_prima = errno;
    for (nome_registrato* n = registro.load(); n != nullptr; n = n->successivo) {
        int atteso = pronto;
        // A child after fork inherits the list, not the files.
        if (n->processo == getpid() && n->stato.compare_exchange_strong(atteso, preso))
            unlink(n->percorso);
    }
    // Then the signal does what it would have done without us.
    struct sigaction predefinita {};
    predefinita.sa_handler = SIG_DFL;
    sigemptyset(&predefinita.sa_mask);
    sigaction(numero, &predefinita, nullptr);
    raise(numero);
    errno = errno_prima;
}

constexpr int segnali_di_fine[] = {SIGINT, SIGTERM, SIGHUP};

// A signal that is ignored (nohup) or that someone else handles stays so;
// one left to its default action gets our handler first.
void installa_gestori()
{
    struct sigaction nostra {};
    nostra.sa_handler = al_segnale;
    sigemptyset(&nostra.sa_mask);
    for (int numero : segnali_di_fine)
        sigaddset(&nostra.sa_mask, numero);
    for (int numero : segnali_di_fine) {
        struct sigaction prima {};
        if (sigaction(numero, nullptr, &prima) == 0 && (prima.sa_flags & SA_SIGINFO) == 0 &&
            prima.sa_handler == SIG_DFL)
            sigaction(numero, &nostra, nullptr);
    }
}

// percorso is absolute and shorter than PATH_MAX.
nome_registrato* registra(const std::string& percorso)
{
    installa_gestori();
    nome_registrato* n = nullptr;
    for (nome_registrato* v = registro.load(); v != nullptr && n == nullptr; v = v->successivo) {
        int atteso = libero;
        if (v->stato.compare_exchange_strong(atteso, in_scrittura))
            n = v;
    }
    const bool nuovo = n == nullptr;
    if (nuovo)
        n = new nome_registrato;
    percorso.copy(n->percorso, percorso.size());
    n->percorso[percorso.size()] = '\0';
    n->processo = getpid();
    n->stato.store(pronto);
    if (nuovo) {
        n->successivo = registro.load();
        while (!registro.compare_exchange_weak(n->successivo, n)) {
        }
    }
    return n;
}

// The name is no longer ours to remove: it is gone, or it is a destination.
void dimentica(nome_registrato*& n)
{
    if (n == nullptr)
        return;
    int atteso = pronto;
    n->stato.compare_exchange_strong(atteso, libero);
    n = nullptr;
}

// ---- Paths ----

// Of an absolute path.
std::string cartella_di(const std::string& percorso)
{
    const std::size_t barra = percorso.rfind('/');
    return barra == 0 ? "/" : percorso.substr(0, barra);
}

std::string nome_di(const std::string& percorso)
{
    return percorso.substr(percorso.rfind('/') + 1);
}

std::string unisci(const std::string& cartella, const std::string& nome)
{
    return cartella == "/" ? "/" + nome : cartella + "/" + nome;
}

std::string estensione_di(const std::string& percorso)
{
    const std::string nome = nome_di(percorso);
    const std::size_t punto = nome.rfind('.');
    return punto == std::string::npos || punto == 0 ? std::string() : nome.substr(punto + 1);
}

errore_scrittura errore(const std::string& destinazione, const std::string& motivo)
{
    return errore_scrittura("impossibile scrivere \"" + senza_controlli(destinazione) + "\": " + motivo);
}

std::string leggi_collegamento(const std::string& percorso, const std::string& destinazione)
{
    std::string dove(PATH_MAX, '\0');
    const ssize_t n = readlink(percorso.c_str(), dove.data(), dove.size());
    if (n < 0 || static_cast<std::size_t>(n) == dove.size())
        throw errore(destinazione, testo_errore_sistema(n < 0 ? errno : ENAMETOOLONG));
    dove.resize(static_cast<std::size_t>(n));
    return dove;
}

bool in_proc(const std::string& cartella)
{
    struct statfs disco {};
    return statfs(cartella.c_str(), &disco) == 0 && disco.f_type == PROC_SUPER_MAGIC;
}

// Why no new file could be made in `cartella`: /proc takes none, whatever errno says.
std::string motivo_senza_provvisorio(const std::string& cartella, int numero)
{
    if (in_proc(cartella))
        return "\"" + senza_controlli(cartella) + "\" è una cartella del sistema, in cui non si creano file";
    if (numero == ENOENT)
        return "la cartella \"" + senza_controlli(cartella) + "\" non esiste";
    return testo_errore_sistema(numero);
}

constexpr int salti_massimi = 40; // as many links as the kernel follows

// The file a path leads to once its links are followed, existing or not;
// empty when a link lies in /proc (/dev/stdout leads to /proc/self/fd/1):
// such a path names an open descriptor, not a file to replace.
std::string bersaglio(std::string percorso, const std::string& destinazione)
{
    for (int salto = 0; salto < salti_massimi; ++salto) {
        struct stat s {};
        if (lstat(percorso.c_str(), &s) != 0 || !S_ISLNK(s.st_mode))
            return percorso;
        const std::string cartella = cartella_di(percorso);
        if (in_proc(cartella))
            return {};
        const std::string dove = leggi_collegamento(percorso, destinazione);
        percorso = dove.starts_with('/') ? dove : unisci(cartella, dove);
    }
    throw errore(destinazione, testo_errore_sistema(ELOOP));
}

// 12 letters of 5 random bits each.
std::string casuale()
{
    constexpr std::string_view lettere = "abcdefghijklmnopqrstuvwxyz234567";
    std::random_device fonte;
    std::uint64_t bit = (std::uint64_t{fonte()} << 32) | fonte();
    std::string testo;
    for (int i = 0; i < 12; ++i, bit >>= 5)
        testo += lettere[bit % lettere.size()];
    return testo;
}

constexpr int tentativi_nome = 100;

// A new file in cartella with a random name, made by crea, which returns
// false and leaves errno EEXIST when the name is taken. The name is
// registered for removal before it exists. Empty, with errno, on failure.
template <class F>
std::string nome_nuovo(const std::string& cartella, const std::string& estensione,
                       nome_registrato*& registrato, F crea)
{
    for (int tentativo = 0; tentativo < tentativi_nome; ++tentativo) {
        const std::string nome =
            unisci(cartella, ".ondalia-" + casuale() + (estensione.empty() ? "" : "." + estensione));
        if (nome.size() >= PATH_MAX) {
            errno = ENAMETOOLONG;
            return {};
        }
        registrato = registra(nome);
        if (crea(nome))
            return nome;
        const int numero = errno;
        dimentica(registrato);
        errno = numero;
        if (numero != EEXIST)
            return {};
    }
    return {};
}

// The new file inherits the old one's mode, and its owner and group where
// the system lets us give a file away.
bool eredita_permessi(int descrittore, const struct stat& vecchio)
{
    if (fchown(descrittore, vecchio.st_uid, vecchio.st_gid) != 0 &&
        fchown(descrittore, static_cast<uid_t>(-1), vecchio.st_gid) != 0) {
        // Ours, then: a user cannot give a file to another.
    }
    return fchmod(descrittore, vecchio.st_mode & 07777) == 0;
}

// ---- Checks of a finished file ----

std::string leggi_tratto(int descrittore, off_t da, std::size_t quanti)
{
    std::string byte(quanti, '\0');
    const ssize_t letti = pread(descrittore, byte.data(), quanti, std::max<off_t>(da, 0));
    byte.resize(letti < 0 ? 0 : static_cast<std::size_t>(letti));
    return byte;
}

std::string_view senza_spazi_finali(std::string_view testo)
{
    const std::size_t ultimo = testo.find_last_not_of(" \t\r\n");
    return testo.substr(0, ultimo == std::string_view::npos ? 0 : ultimo + 1);
}

constexpr std::string_view firma_png("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view fine_png("\0\0\0\0IEND\xae\x42\x60\x82", 12);
constexpr off_t coda_letta = 64;

bool forma_completa(int descrittore, off_t dimensione, genere_file genere)
{
    const std::string inizio = leggi_tratto(descrittore, 0, 8);
    const std::string fine = leggi_tratto(descrittore, dimensione - coda_letta, coda_letta);
    switch (genere) {
    case genere_file::pdf: return inizio.starts_with("%PDF-") && senza_spazi_finali(fine).ends_with("%%EOF");
    case genere_file::png: return inizio == firma_png && fine.ends_with(fine_png);
    case genere_file::svg: return senza_spazi_finali(fine).ends_with("</svg>");
    case genere_file::libero: break;
    }
    return true;
}

std::string nome_genere(genere_file genere)
{
    switch (genere) {
    case genere_file::pdf: return "PDF";
    case genere_file::png: return "PNG";
    case genere_file::svg: return "SVG";
    case genere_file::libero: break;
    }
    return "";
}

// A writer through Qt that lost bytes seldom says why; a disk with no room
// left is the usual reason.
std::string motivo_incompleto(int descrittore, genere_file genere)
{
    struct statvfs disco {};
    if (fstatvfs(descrittore, &disco) == 0 && disco.f_bavail == 0)
        return testo_errore_sistema(ENOSPC);
    return "il file " + nome_genere(genere) + " scritto è incompleto";
}

bool scrivi_tutto(int descrittore, std::string_view byte)
{
    while (!byte.empty()) {
        const ssize_t scritti = write(descrittore, byte.data(), byte.size());
        if (scritti < 0 && errno != EINTR)
            return false;
        byte.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(scritti, 0)));
    }
    return true;
}

// The old file kept under a second name while a set is put in place.
struct copia_vecchio {
    std::string percorso; // empty: none
    nome_registrato* registrato = nullptr;
    bool esisteva = true; // false: undoing removes the new file

    copia_vecchio() = default;
    copia_vecchio(const copia_vecchio&) = delete;
    copia_vecchio& operator=(const copia_vecchio&) = delete;
    ~copia_vecchio()
    {
        if (!percorso.empty())
            unlink(percorso.c_str());
        dimentica(registrato);
    }
};

// A hard link: without them (FAT disks) the old file cannot be kept, and a
// failed rename cannot bring it back.
void conserva(const std::string& file, copia_vecchio& copia)
{
    struct stat s {};
    if (lstat(file.c_str(), &s) != 0 && errno == ENOENT) {
        copia.esisteva = false;
        return;
    }
    copia.percorso = nome_nuovo(cartella_di(file), "", copia.registrato,
                                [&](const std::string& nome) { return link(file.c_str(), nome.c_str()) == 0; });
}

} // namespace

struct scrittura_sicura::voce {
    std::string destinazione; // as the caller named it, for messages
    std::string percorso;     // what the writer writes
    std::string finale;       // what the temporary replaces; empty: written in place
    genere_file genere = genere_file::libero;
    int descrittore = -1; // the temporary's, open since its creation
    nome_registrato* registrato = nullptr;
    bool verificato = false;
    bool rinominato = false; // the temporary's name is gone

    // Closes the temporary and removes it, unless it has taken its place.
    void togli()
    {
        if (descrittore >= 0)
            close(descrittore);
        descrittore = -1;
        if (!finale.empty() && !rinominato)
            unlink(percorso.c_str());
        dimentica(registrato);
    }

    // Undoes the rename: the old file comes back, or the new one goes.
    void rimetti(copia_vecchio& copia) const
    {
        if (!rinominato)
            return;
        if (!copia.esisteva) {
            unlink(finale.c_str());
        } else if (!copia.percorso.empty() && std::rename(copia.percorso.c_str(), finale.c_str()) == 0) {
            copia.percorso.clear();
            dimentica(copia.registrato);
        }
    }
};

scrittura_sicura::scrittura_sicura() = default;

scrittura_sicura::~scrittura_sicura()
{
    annulla();
}

std::string scrittura_sicura::prepara(const std::string& destinazione, genere_file genere,
                                      std::string_view estensione)
{
    std::error_code errore_percorso;
    const std::string assoluto = std::filesystem::absolute(destinazione, errore_percorso).string();
    if (destinazione.empty() || errore_percorso)
        throw errore(destinazione, testo_errore_sistema(destinazione.empty() ? ENOENT : errore_percorso.value()));
    struct stat s {};
    const bool esiste = stat(assoluto.c_str(), &s) == 0;
    if (!esiste && errno != ENOENT)
        throw errore(destinazione, testo_errore_sistema(errno));
    if (esiste && S_ISDIR(s.st_mode))
        throw errore(destinazione, testo_errore_sistema(EISDIR));
    if (esiste && !S_ISREG(s.st_mode) && !S_ISCHR(s.st_mode) && !S_ISFIFO(s.st_mode))
        throw errore(destinazione, "non è un file né un dispositivo in cui si possa scrivere");

    voce v{destinazione, assoluto, {}, genere};
    if (!esiste || S_ISREG(s.st_mode))
        v.finale = bersaglio(assoluto, destinazione);
    if (v.finale.empty()) {
        voci_.push_back(std::move(v));
        return voci_.back().percorso;
    }
    if (nome_di(v.finale).size() > NAME_MAX)
        throw errore(destinazione, testo_errore_sistema(ENAMETOOLONG));
    const std::string cartella = cartella_di(v.finale);
    v.percorso = nome_nuovo(cartella, estensione.empty() ? estensione_di(destinazione) : std::string(estensione),
                            v.registrato, [&](const std::string& nome) {
                                v.descrittore = open(nome.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
                                return v.descrittore >= 0;
                            });
    if (v.percorso.empty())
        throw errore(destinazione, motivo_senza_provvisorio(cartella, errno));
    voci_.push_back(std::move(v));
    if (esiste && !eredita_permessi(voci_.back().descrittore, s)) {
        const int numero = errno;
        voci_.back().togli();
        voci_.pop_back();
        throw errore(destinazione, testo_errore_sistema(numero));
    }
    return voci_.back().percorso;
}

scrittura_sicura::voce& scrittura_sicura::cerca(const std::string& percorso)
{
    for (voce& v : voci_)
        if (v.percorso == percorso)
            return v;
    throw std::invalid_argument("percorso non preparato: " + percorso);
}

void scrittura_sicura::scrivi(const std::string& percorso, std::string_view byte)
{
    const voce& v = cerca(percorso);
    const bool in_posto = v.finale.empty();
    const int descrittore = in_posto ? open(v.percorso.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC)
                                     : v.descrittore;
    if (descrittore < 0)
        throw errore(v.destinazione, testo_errore_sistema(errno));
    bool riuscita = in_posto || (ftruncate(descrittore, 0) == 0 && lseek(descrittore, 0, SEEK_SET) == 0);
    riuscita = riuscita && scrivi_tutto(descrittore, byte);
    int numero = errno;
    if (in_posto && close(descrittore) != 0 && riuscita) {
        riuscita = false;
        numero = errno;
    }
    if (!riuscita)
        throw errore(v.destinazione, testo_errore_sistema(numero));
}

void scrittura_sicura::verifica(const std::string& percorso)
{
    controlla(cerca(percorso));
}

void scrittura_sicura::controlla(voce& v)
{
    if (!v.finale.empty()) {
        struct stat nostro {};
        struct stat al_nome {};
        if (fstat(v.descrittore, &nostro) != 0 || lstat(v.percorso.c_str(), &al_nome) != 0 ||
            nostro.st_ino != al_nome.st_ino || nostro.st_dev != al_nome.st_dev)
            throw errore(v.destinazione, "il file provvisorio è stato tolto o sostituito durante la scrittura");
        if (fsync(v.descrittore) != 0)
            throw errore(v.destinazione, testo_errore_sistema(errno));
        if (!forma_completa(v.descrittore, nostro.st_size, v.genere))
            throw errore(v.destinazione, motivo_incompleto(v.descrittore, v.genere));
    }
    v.verificato = true;
}

void scrittura_sicura::conferma()
{
    try {
        for (voce& v : voci_)
            if (!v.verificato)
                controlla(v);
        metti_al_posto();
    } catch (...) {
        annulla();
        throw;
    }
    annulla();
}

void scrittura_sicura::metti_al_posto()
{
    // Of a set, each old file stays reachable under a second name until all
    // the new ones are in place, so that a failed rename can be undone.
    std::vector<copia_vecchio> copie(voci_.size());
    if (voci_.size() > 1)
        for (std::size_t i = 0; i < voci_.size(); ++i)
            if (!voci_[i].finale.empty())
                conserva(voci_[i].finale, copie[i]);
    for (std::size_t i = 0; i < voci_.size(); ++i) {
        voce& v = voci_[i];
        if (v.finale.empty())
            continue;
        if (std::rename(v.percorso.c_str(), v.finale.c_str()) != 0) {
            const int numero = errno;
            for (std::size_t j = 0; j < i; ++j)
                voci_[j].rimetti(copie[j]);
            throw errore(v.destinazione, testo_errore_sistema(numero));
        }
        v.rinominato = true;
        dimentica(v.registrato);
    }
}

void scrittura_sicura::annulla()
{
    for (voce& v : voci_)
        v.togli();
    voci_.clear();
}

void scrivi_testo_sicuro(const std::string& destinazione, std::string_view contenuto)
{
    scrittura_sicura scrittura;
    const std::string percorso = scrittura.prepara(destinazione);
    scrittura.scrivi(percorso, contenuto);
    scrittura.conferma();
}

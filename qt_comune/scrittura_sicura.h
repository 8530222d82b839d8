#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A file that could not be written: what() is one Italian line,
// impossibile scrivere "<destination>": <reason>.
class errore_scrittura : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a finished file must begin and end before it takes its destination's
// place: the writers through Qt do not always say that the disk filled up.
enum class genere_file {
    libero, // anything, also nothing
    pdf,    // "%PDF-" ... "%%EOF"
    png,    // the PNG signature ... the IEND chunk
    svg,    // ... "</svg>"
};

// Files written all or nothing.
//
// Each destination gets a temporary with a random name, created new (never
// through a link) in the destination's folder, with the destination's
// permissions, or those a new file gets. A symbolic link keeps being a link:
// the file it leads to gets the new content. Once every writer has finished,
// conferma checks the temporaries and renames them over their destinations.
// Until then, and whenever something fails, every destination keeps its old
// content and the temporaries are removed, also when SIGINT, SIGTERM or
// SIGHUP ends the process (a signal the program ignores or handles itself
// is left alone).
//
// A character device or a FIFO, or a link to one, or a path through /proc
// such as /dev/stdout, is written in place: nothing can wait there to be put
// in place, nor be taken back. Other special files are refused.
class scrittura_sicura {
public:
    scrittura_sicura();
    scrittura_sicura(const scrittura_sicura&) = delete;
    scrittura_sicura& operator=(const scrittura_sicura&) = delete;
    // Removes every temporary not yet in place.
    ~scrittura_sicura();

    // The path the writer of destinazione must write: a new empty temporary,
    // or the destination itself when written in place. The temporary's name
    // ends with "." + estensione, or with the destination's own extension when
    // estensione is empty. Throws errore_scrittura when the destination
    // cannot be written: no folder, a folder, a socket, a loop of links...
    std::string prepara(const std::string& destinazione, genere_file genere = genere_file::libero,
                        std::string_view estensione = {});

    // Writes the program's own bytes, the whole file, at a path prepara gave
    // (what an earlier call wrote there is replaced). Throws errore_scrittura.
    // Bytes a Qt writer encodes into memory (QBuffer) come here best: every
    // failure is then reported with its reason.
    void scrivi(const std::string& percorso, std::string_view byte);

    // Once the writer of a path prepara gave has finished: the temporary is
    // still the file created, reaches the disk (fsync) and begins and ends as
    // its kind requires. Nothing to check on a file written in place.
    void verifica(const std::string& percorso);

    // Checks the files verifica has not seen, then puts every temporary in
    // place. When any step fails no destination has changed (but for a
    // rename failing on a disk without hard links, FAT: the files renamed
    // before it stay new), every temporary is gone and errore_scrittura is
    // thrown. Either way the set is empty again afterwards.
    void conferma();

    // Gives the set up: every temporary is removed, every destination keeps
    // its old content (what was written in place stays written), and the
    // set is empty again.
    void annulla();

private:
    struct voce;
    std::vector<voce> voci_;

    voce& cerca(const std::string& percorso);
    void controlla(voce& v);
    void metti_al_posto();
};

// destinazione gets contenuto whole, or keeps its old content and
// errore_scrittura is thrown.
void scrivi_testo_sicuro(const std::string& destinazione, std::string_view contenuto);

#include "prove_scrittura.h"

#include <QTest>

#include <algorithm>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

disco_piccolo::disco_piccolo(const std::string& cartella, unsigned long opzioni)
    : cartella_(cartella)
{
    mkdir(cartella.c_str(), 0755);
    montato_ = mount("tmpfs", cartella.c_str(), "tmpfs", opzioni, "size=64k") == 0;
}

disco_piccolo::~disco_piccolo()
{
    if (montato_)
        umount2(cartella_.c_str(), MNT_DETACH);
}

void disco_piccolo::riempi(off_t libero) const
{
    const std::string riempitivo = cartella_ + "/riempitivo";
    const int descrittore = open(riempitivo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(descrittore >= 0);
    const std::string blocco(4096, 'r');
    while (write(descrittore, blocco.data(), blocco.size()) == static_cast<ssize_t>(blocco.size())) {
    }
    QVERIFY(ftruncate(descrittore, std::max<off_t>(lseek(descrittore, 0, SEEK_END) - libero, 0)) == 0);
    close(descrittore);
}

lettore_fifo::lettore_fifo(const std::string& fifo)
    : lettura_(open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
      scrittura_(open(fifo.c_str(), O_WRONLY | O_CLOEXEC))
{
    fcntl(lettura_, F_SETFL, fcntl(lettura_, F_GETFL) & ~O_NONBLOCK);
    filo_ = std::thread([this] {
        char blocco[4096];
        ssize_t n = 0;
        while ((n = read(lettura_, blocco, sizeof blocco)) > 0)
            letto_.append(blocco, static_cast<std::size_t>(n));
    });
}

lettore_fifo::~lettore_fifo()
{
    smetti();
}

// Our writing end closed, the reader sees the end once the others close theirs.
void lettore_fifo::smetti()
{
    if (scrittura_ >= 0)
        close(scrittura_);
    scrittura_ = -1;
    if (filo_.joinable())
        filo_.join();
    if (lettura_ >= 0)
        close(lettura_);
    lettura_ = -1;
}

std::string lettore_fifo::letto()
{
    smetti();
    return letto_;
}

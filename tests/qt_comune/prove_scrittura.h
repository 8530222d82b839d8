#pragma once
// What the tests of writing files share: a small disk that fills up or is
// read-only, and a reader at the other end of a FIFO.
#include <string>
#include <sys/types.h>
#include <thread>

// A tmpfs of 64 KiB mounted for one test: a disk that fills up, or that is
// read-only. Needs root; montato() says whether it worked.
class disco_piccolo {
public:
    disco_piccolo(const std::string& cartella, unsigned long opzioni);
    disco_piccolo(const disco_piccolo&) = delete;
    disco_piccolo& operator=(const disco_piccolo&) = delete;
    ~disco_piccolo();
    bool montato() const { return montato_; }

    // Fills the disk up to `libero` bytes of room.
    void riempi(off_t libero) const;

private:
    std::string cartella_;
    bool montato_ = false;
};

// Reads a FIFO in a thread of its own, from now until letto(). It holds
// both ends open meanwhile: a writer never waits, and a FIFO that someone
// removes or replaces cannot leave the reader waiting for ever.
class lettore_fifo {
public:
    explicit lettore_fifo(const std::string& fifo);
    lettore_fifo(const lettore_fifo&) = delete;
    lettore_fifo& operator=(const lettore_fifo&) = delete;
    ~lettore_fifo();

    // What the writers wrote, once they have closed the FIFO.
    std::string letto();

private:
    int lettura_ = -1;
    int scrittura_ = -1;
    std::string letto_;
    std::thread filo_;

    void smetti();
};

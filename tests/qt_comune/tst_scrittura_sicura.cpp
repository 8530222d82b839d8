#include "core/lettura_file.h"
#include "qt_comune/scrittura_sicura.h"
#include "prove_scrittura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <memory>
#include <random>
#include <set>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contenuto(const std::string& percorso)
{
    QFile file(QString::fromStdString(percorso));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(illeggibile)");
}

void crea(const std::string& percorso, const QByteArray& byte)
{
    QFile file(QString::fromStdString(percorso));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(byte) == byte.size());
}

bool esiste(const std::string& percorso)
{
    struct stat s {};
    return lstat(percorso.c_str(), &s) == 0;
}

mode_t modo(const std::string& percorso)
{
    struct stat s {};
    return lstat(percorso.c_str(), &s) == 0 ? s.st_mode : 0;
}

std::string collegamento(const std::string& percorso)
{
    char dove[4096] = {};
    const ssize_t n = readlink(percorso.c_str(), dove, sizeof dove - 1);
    return n < 0 ? std::string() : std::string(dove, static_cast<std::size_t>(n));
}

enum class scrittore { pdf, png, svg, testo };

genere_file genere_di(scrittore tipo)
{
    switch (tipo) {
    case scrittore::pdf: return genere_file::pdf;
    case scrittore::png: return genere_file::png;
    case scrittore::svg: return genere_file::svg;
    case scrittore::testo: break;
    }
    return genere_file::libero;
}

// Some hundreds of KiB at percorso, written as the program's writers write
// them; what the Qt writers report is ignored: verifica has to find out.
void scrivi_grande(scrittura_sicura& scrittura, const std::string& percorso, scrittore tipo)
{
    std::mt19937 caso(7);
    std::uniform_int_distribution<int> punto(0, 499);
    const QString nome = QString::fromStdString(percorso);
    switch (tipo) {
    case scrittore::pdf: {
        QPdfWriter pdf(nome);
        QPainter pittore(&pdf);
        for (int i = 0; i < 20000; ++i)
            pittore.drawLine(punto(caso) * 10, punto(caso) * 10, punto(caso) * 10, punto(caso) * 10);
        pittore.end();
        break;
    }
    case scrittore::png: {
        QImage immagine(300, 300, QImage::Format_RGB32);
        for (int y = 0; y < immagine.height(); ++y)
            for (int x = 0; x < immagine.width(); ++x)
                immagine.setPixel(x, y, caso());
        QImageWriter(nome, "png").write(immagine);
        break;
    }
    case scrittore::svg: {
        QSvgGenerator svg;
        svg.setFileName(nome);
        svg.setSize(QSize(500, 500));
        QPainter pittore(&svg);
        for (int i = 0; i < 3000; ++i)
            pittore.drawLine(punto(caso), punto(caso), punto(caso), punto(caso));
        pittore.end();
        break;
    }
    case scrittore::testo: scrittura.scrivi(percorso, std::string(200000, 'x')); break;
    }
}

std::string messaggio(const std::string& destinazione, const std::string& motivo)
{
    return "impossibile scrivere \"" + destinazione + "\": " + motivo;
}

// No file of the process may grow beyond 16 KiB; SIGXFSZ ignored turns the
// write past it into EFBIG, as a full disk turns it into ENOSPC.
class limite_file {
public:
    limite_file()
    {
        getrlimit(RLIMIT_FSIZE, &prima_);
        segnale_prima_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit basso = prima_;
        basso.rlim_cur = 16384;
        setrlimit(RLIMIT_FSIZE, &basso);
    }
    limite_file(const limite_file&) = delete;
    limite_file& operator=(const limite_file&) = delete;
    ~limite_file()
    {
        setrlimit(RLIMIT_FSIZE, &prima_);
        std::signal(SIGXFSZ, segnale_prima_);
    }

private:
    rlimit prima_{};
    void (*segnale_prima_)(int) = nullptr;
};

} // namespace

class tst_scrittura_sicura : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> cartella;

    std::string percorso(const std::string& nome) const { return cartella->filePath(QString::fromStdString(nome)).toStdString(); }

    // What scrittura_sicura could have left behind in a folder.
    QStringList avanzi(const std::string& dove = {}) const
    {
        const QDir dir(dove.empty() ? cartella->path() : QString::fromStdString(dove));
        return dir.entryList({".ondalia-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
    }

private slots:
    void init();

    void errno_in_italiano_data();
    void errno_in_italiano();
    void file_completi_prendono_il_posto_dei_vecchi_data();
    void file_completi_prendono_il_posto_dei_vecchi();
    void scrittura_fallita_lascia_il_vecchio_data();
    void scrittura_fallita_lascia_il_vecchio();
    void provvisori_nuovi_con_nomi_casuali();
    void collegamenti_ai_vecchi_nomi_non_deviano_nulla();
    void collegamento_sostituisce_il_suo_file_data();
    void collegamento_sostituisce_il_suo_file();
    void speciale_scritto_sul_posto_data();
    void speciale_scritto_sul_posto();
    void permessi_conservati_data();
    void permessi_conservati();
    void insieme_tutto_o_niente_data();
    void insieme_tutto_o_niente();
    void provvisorio_sostituito_rifiutato();
    void annullata_lascia_i_vecchi();
    void destinazioni_rifiutate_data();
    void destinazioni_rifiutate();
    void provvisori_tolti_al_segnale_data();
    void provvisori_tolti_al_segnale();
};

void tst_scrittura_sicura::init()
{
    cartella = std::make_unique<QTemporaryDir>();
    QVERIFY(cartella->isValid());
}

void tst_scrittura_sicura::errno_in_italiano_data()
{
    QTest::addColumn<int>("numero");
    for (int numero : {ENOSPC, EROFS, ELOOP, EDQUOT, EFBIG, EXDEV, ETXTBSY, EBUSY, EACCES, EPERM, ENOENT, ENOTDIR,
                       EISDIR, ENAMETOOLONG, EIO, ENOMEM, EMFILE, ENFILE})
        QTest::newRow(strerrorname_np(numero)) << numero;
}

void tst_scrittura_sicura::errno_in_italiano()
{
    QFETCH(int, numero);
    const std::string testo = testo_errore_sistema(numero);
    QVERIFY2(!testo.starts_with("errore di sistema"), testo.c_str());
    QVERIFY(testo != strerror(numero));
    QCOMPARE(testo_errore_sistema(4321), std::string("errore di sistema 4321"));
}

void tst_scrittura_sicura::file_completi_prendono_il_posto_dei_vecchi_data()
{
    QTest::addColumn<int>("tipo");
    QTest::newRow("pdf") << int(scrittore::pdf);
    QTest::newRow("png") << int(scrittore::png);
    QTest::newRow("svg") << int(scrittore::svg);
    QTest::newRow("testo") << int(scrittore::testo);
}

void tst_scrittura_sicura::file_completi_prendono_il_posto_dei_vecchi()
{
    QFETCH(int, tipo);
    const auto t = static_cast<scrittore>(tipo);
    const std::string destinazione = percorso("grafico");
    crea(destinazione, "vecchio");
    scrittura_sicura scrittura;
    const std::string provvisorio = scrittura.prepara(destinazione, genere_di(t));
    scrivi_grande(scrittura, provvisorio, t);
    QCOMPARE(contenuto(destinazione), QByteArray("vecchio"));
    scrittura.conferma();

    const QString nuovo = QString::fromStdString(destinazione);
    switch (t) {
    case scrittore::pdf: QVERIFY(contenuto(destinazione).startsWith("%PDF-")); break;
    case scrittore::png: QCOMPARE(QImageReader(nuovo, "png").read().size(), QSize(300, 300)); break;
    case scrittore::svg: QVERIFY(QSvgRenderer(nuovo).isValid()); break;
    case scrittore::testo: QCOMPARE(contenuto(destinazione), QByteArray(200000, 'x')); break;
    }
    QVERIFY(!esiste(provvisorio));
    QCOMPARE(avanzi(), QStringList());
}

void tst_scrittura_sicura::scrittura_fallita_lascia_il_vecchio_data()
{
    QTest::addColumn<bool>("disco_pieno");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("motivo");
    const QString pieno = QString::fromStdString(testo_errore_sistema(ENOSPC));
    QTest::newRow("disco pieno, pdf") << true << int(scrittore::pdf) << pieno;
    QTest::newRow("disco pieno, png") << true << int(scrittore::png) << pieno;
    QTest::newRow("disco pieno, svg") << true << int(scrittore::svg) << pieno;
    QTest::newRow("disco pieno, testo") << true << int(scrittore::testo) << pieno;
    QTest::newRow("limite di dimensione, pdf") << false << int(scrittore::pdf) << "il file PDF scritto è incompleto";
    QTest::newRow("limite di dimensione, png") << false << int(scrittore::png) << "il file PNG scritto è incompleto";
    QTest::newRow("limite di dimensione, svg") << false << int(scrittore::svg) << "il file SVG scritto è incompleto";
    QTest::newRow("limite di dimensione, testo") << false << int(scrittore::testo) << "file troppo grande";
}

void tst_scrittura_sicura::scrittura_fallita_lascia_il_vecchio()
{
    QFETCH(bool, disco_pieno);
    QFETCH(int, tipo);
    QFETCH(QString, motivo);
    const std::string dove = disco_pieno ? percorso("piccolo") : cartella->path().toStdString();
    std::unique_ptr<disco_piccolo> disco;
    if (disco_pieno) {
        disco = std::make_unique<disco_piccolo>(dove, 0);
        if (!disco->montato())
            QSKIP("un tmpfs si monta solo da root: il limite di dimensione copre lo stesso caso");
    }
    const std::string destinazione = dove + "/grafico";
    crea(destinazione, "vecchio");
    if (disco)
        disco->riempi(16384);

    std::string errore;
    {
        const std::unique_ptr<limite_file> limite(disco_pieno ? nullptr : new limite_file);
        try {
            scrittura_sicura scrittura;
            const auto t = static_cast<scrittore>(tipo);
            scrivi_grande(scrittura, scrittura.prepara(destinazione, genere_di(t)), t);
            scrittura.conferma();
        } catch (const errore_scrittura& e) {
            errore = e.what();
        }
    }
    QCOMPARE(errore, messaggio(destinazione, motivo.toStdString()));
    QCOMPARE(contenuto(destinazione), QByteArray("vecchio"));
    QCOMPARE(avanzi(dove), QStringList());
}

void tst_scrittura_sicura::provvisori_nuovi_con_nomi_casuali()
{
    const std::string destinazione = percorso("grafico.pdf");
    scrittura_sicura scrittura;
    std::set<std::string> nomi;
    for (int i = 0; i < 20; ++i) {
        const std::string provvisorio = scrittura.prepara(destinazione);
        QCOMPARE(QFileInfo(QString::fromStdString(provvisorio)).path(), cartella->path());
        QVERIFY2(provvisorio.ends_with(".pdf"), provvisorio.c_str());
        struct stat s {};
        QVERIFY(lstat(provvisorio.c_str(), &s) == 0);
        QVERIFY(S_ISREG(s.st_mode) && s.st_size == 0 && s.st_nlink == 1 && s.st_uid == geteuid());
        nomi.insert(provvisorio);
    }
    QCOMPARE(nomi.size(), std::size_t{20});
    QVERIFY(scrittura.prepara(percorso("grafico"), genere_file::libero, "plo").ends_with(".plo"));
    QVERIFY(!esiste(destinazione));
}

// The old names were .ondalia-PID-N.EXT: links planted there lead nowhere now.
void tst_scrittura_sicura::collegamenti_ai_vecchi_nomi_non_deviano_nulla()
{
    const std::string vittima = percorso("vittima");
    crea(vittima, "intatta");
    QStringList piantati;
    for (int n = 1; n <= 20; ++n) {
        const std::string nome = ".ondalia-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".txt";
        QVERIFY(symlink(vittima.c_str(), percorso(nome).c_str()) == 0);
        piantati << QString::fromStdString(nome);
    }
    scrivi_testo_sicuro(percorso("uscita.txt"), "nuovo");
    QCOMPARE(contenuto(vittima), QByteArray("intatta"));
    QCOMPARE(contenuto(percorso("uscita.txt")), QByteArray("nuovo"));
    piantati.sort();
    QCOMPARE(avanzi(), piantati);
}

void tst_scrittura_sicura::collegamento_sostituisce_il_suo_file_data()
{
    // Name, then where it leads; "/" stands for the test's folder.
    QTest::addColumn<QStringList>("collegamenti");
    QTest::addColumn<bool>("file_esiste");
    QTest::newRow("diretto") << QStringList{"grafico.txt", "altrove/vero.txt"} << true;
    QTest::newRow("assoluto") << QStringList{"grafico.txt", "/altrove/vero.txt"} << true;
    QTest::newRow("catena relativa")
        << QStringList{"grafico.txt", "uno", "uno", "qui/due", "qui/due", "../altrove/vero.txt"} << true;
    QTest::newRow("attraverso una cartella collegata") << QStringList{"grafico.txt", "qui/altrove/vero.txt"} << true;
    QTest::newRow("verso un file che non c'e'") << QStringList{"grafico.txt", "altrove/vero.txt"} << false;
}

// The link stays a link; the file it leads to gets the content, beside itself.
void tst_scrittura_sicura::collegamento_sostituisce_il_suo_file()
{
    QFETCH(QStringList, collegamenti);
    QFETCH(bool, file_esiste);
    for (const char* sotto : {"altrove", "qui"})
        QVERIFY(QDir(cartella->path()).mkdir(sotto));
    const std::string vero = percorso("altrove/vero.txt");
    if (file_esiste) {
        crea(vero, "vecchio");
        QVERIFY(chmod(vero.c_str(), 0640) == 0);
    }
    QVERIFY(symlink(percorso("altrove").c_str(), percorso("qui/altrove").c_str()) == 0);
    for (qsizetype i = 0; i < collegamenti.size(); i += 2) {
        const QString dove = collegamenti[i + 1];
        const std::string testo = dove.startsWith('/') ? percorso(dove.mid(1).toStdString()) : dove.toStdString();
        QVERIFY(symlink(testo.c_str(), percorso(collegamenti[i].toStdString()).c_str()) == 0);
    }
    const std::string destinazione = percorso("grafico.txt");
    const std::string prima = collegamento(destinazione);

    scrivi_testo_sicuro(destinazione, "nuovo");
    QCOMPARE(collegamento(destinazione), prima);
    QCOMPARE(contenuto(vero), QByteArray("nuovo"));
    if (file_esiste)
        QCOMPARE(modo(vero) & 07777, mode_t{0640});
    QCOMPARE(avanzi(), QStringList());
    QCOMPARE(avanzi(percorso("altrove")), QStringList());
}

void tst_scrittura_sicura::speciale_scritto_sul_posto_data()
{
    QTest::addColumn<bool>("fifo"); // else /dev/null
    QTest::addColumn<bool>("con_collegamento");
    QTest::addColumn<int>("tipo");
    QTest::newRow("/dev/null, png") << false << false << int(scrittore::png);
    QTest::newRow("collegamento a /dev/null, testo") << false << true << int(scrittore::testo);
    QTest::newRow("FIFO, testo") << true << false << int(scrittore::testo);
    QTest::newRow("collegamento a una FIFO, png") << true << true << int(scrittore::png);
}

// Written through, never replaced: the link stays, the device or FIFO too.
void tst_scrittura_sicura::speciale_scritto_sul_posto()
{
    QFETCH(bool, fifo);
    QFETCH(bool, con_collegamento);
    QFETCH(int, tipo);
    const auto t = static_cast<scrittore>(tipo);
    const std::string speciale = fifo ? percorso("fifo") : "/dev/null";
    if (fifo)
        QVERIFY(mkfifo(speciale.c_str(), 0600) == 0);
    const std::string destinazione = con_collegamento ? percorso("collegamento") : speciale;
    if (con_collegamento)
        QVERIFY(symlink(speciale.c_str(), destinazione.c_str()) == 0);
    const std::unique_ptr<lettore_fifo> lettore(fifo ? new lettore_fifo(speciale) : nullptr);

    scrittura_sicura scrittura;
    const std::string dove = scrittura.prepara(destinazione, genere_di(t));
    QCOMPARE(dove, destinazione);
    scrivi_grande(scrittura, dove, t);
    scrittura.conferma();
    if (lettore) {
        const QByteArray letto = QByteArray::fromStdString(lettore->letto());
        if (t == scrittore::png)
            QCOMPARE(QImage::fromData(letto, "png").size(), QSize(300, 300));
        else
            QCOMPARE(letto, QByteArray(200000, 'x'));
    }
    QCOMPARE(modo(speciale) & S_IFMT, fifo ? mode_t{S_IFIFO} : mode_t{S_IFCHR});
    if (con_collegamento)
        QCOMPARE(collegamento(destinazione), speciale);
    QCOMPARE(avanzi(), QStringList());
}

void tst_scrittura_sicura::permessi_conservati_data()
{
    QTest::addColumn<int>("modo_vecchio"); // -1: no old file
    QTest::addColumn<int>("maschera");
    QTest::addColumn<bool>("altro_utente");
    QTest::addColumn<int>("modo_nuovo");
    QTest::newRow("esistente 0640") << 0640 << 022 << false << 0640;
    QTest::newRow("esistente 0604") << 0604 << 022 << false << 0604;
    QTest::newRow("esistente 0755") << 0755 << 077 << false << 0755;
    QTest::newRow("esistente di un altro utente") << 0640 << 022 << true << 0640;
    QTest::newRow("nuovo, umask 022") << -1 << 022 << false << 0644;
    QTest::newRow("nuovo, umask 027") << -1 << 027 << false << 0640;
}

void tst_scrittura_sicura::permessi_conservati()
{
    QFETCH(int, modo_vecchio);
    QFETCH(int, maschera);
    QFETCH(bool, altro_utente);
    QFETCH(int, modo_nuovo);
    if (altro_utente && geteuid() != 0)
        QSKIP("solo root può dare un file a un altro utente");
    const std::string destinazione = percorso("grafico.txt");
    if (modo_vecchio >= 0) {
        crea(destinazione, "vecchio");
        QVERIFY(chmod(destinazione.c_str(), static_cast<mode_t>(modo_vecchio)) == 0);
    }
    if (altro_utente)
        QVERIFY(chown(destinazione.c_str(), 4321, 4321) == 0);
    const mode_t maschera_prima = umask(static_cast<mode_t>(maschera));
    try {
        scrivi_testo_sicuro(destinazione, "nuovo");
    } catch (...) {
        umask(maschera_prima);
        throw;
    }
    umask(maschera_prima);
    struct stat s {};
    QVERIFY(stat(destinazione.c_str(), &s) == 0);
    QCOMPARE(contenuto(destinazione), QByteArray("nuovo"));
    QCOMPARE(s.st_mode & 07777, static_cast<mode_t>(modo_nuovo));
    if (altro_utente)
        QVERIFY(s.st_uid == 4321 && s.st_gid == 4321);
}

void tst_scrittura_sicura::insieme_tutto_o_niente_data()
{
    QTest::addColumn<bool>("vecchi");
    QTest::addColumn<bool>("cartella_al_posto"); // else the third file lacks its end
    QTest::addColumn<QString>("motivo");
    const QString cartella = QString::fromStdString(testo_errore_sistema(EISDIR));
    QTest::newRow("terzo incompleto, vecchi file") << true << false << "il file PDF scritto è incompleto";
    QTest::newRow("terzo incompleto, file nuovi") << false << false << "il file PDF scritto è incompleto";
    QTest::newRow("terzo non rinominabile, vecchi file") << true << true << cartella;
    QTest::newRow("terzo non rinominabile, file nuovi") << false << true << cartella;
}

void tst_scrittura_sicura::insieme_tutto_o_niente()
{
    QFETCH(bool, vecchi);
    QFETCH(bool, cartella_al_posto);
    QFETCH(QString, motivo);
    const std::vector<std::string> pagine = {percorso("pagina1.pdf"), percorso("pagina2.pdf"), percorso("pagina3.pdf")};
    for (const std::string& pagina : pagine)
        if (vecchi || pagina == pagine[2])
            crea(pagina, QByteArray::fromStdString("vecchia " + pagina));

    std::string errore;
    try {
        scrittura_sicura scrittura;
        for (const std::string& pagina : pagine)
            scrittura.scrivi(scrittura.prepara(pagina, genere_file::pdf),
                             pagina == pagine[2] && !cartella_al_posto ? "%PDF-1.4\n1 0 obj" : "%PDF-1.4\n%%EOF\n");
        if (cartella_al_posto)
            QVERIFY(QFile::remove(QString::fromStdString(pagine[2])) && QDir().mkdir(QString::fromStdString(pagine[2])));
        scrittura.conferma();
    } catch (const errore_scrittura& e) {
        errore = e.what();
    }
    QCOMPARE(errore, messaggio(pagine[2], motivo.toStdString()));
    for (const std::string& pagina : {pagine[0], pagine[1]}) {
        if (vecchi)
            QCOMPARE(contenuto(pagina), QByteArray::fromStdString("vecchia " + pagina));
        else
            QVERIFY(!esiste(pagina));
    }
    if (!cartella_al_posto)
        QCOMPARE(contenuto(pagine[2]), QByteArray::fromStdString("vecchia " + pagine[2]));
    QCOMPARE(avanzi(), QStringList());
}

// A temporary taken away and put back by someone else is not ours to rename.
void tst_scrittura_sicura::provvisorio_sostituito_rifiutato()
{
    const std::string destinazione = percorso("grafico.svg");
    crea(destinazione, "vecchio");
    std::string errore;
    try {
        scrittura_sicura scrittura;
        const std::string provvisorio = scrittura.prepara(destinazione, genere_file::svg);
        QVERIFY(unlink(provvisorio.c_str()) == 0);
        crea(provvisorio, "<svg></svg>");
        scrittura.conferma();
    } catch (const errore_scrittura& e) {
        errore = e.what();
    }
    QCOMPARE(errore, messaggio(destinazione, "il file provvisorio è stato tolto o sostituito durante la scrittura"));
    QCOMPARE(contenuto(destinazione), QByteArray("vecchio"));
    QCOMPARE(avanzi(), QStringList());
}

// Given up after writing: old files as they were, no temporary, and the set
// empty, so that a later conferma has nothing to put in place.
void tst_scrittura_sicura::annullata_lascia_i_vecchi()
{
    const std::string vecchio = percorso("vecchio.txt");
    const std::string nuovo = percorso("nuovo.txt");
    crea(vecchio, "vecchio");
    scrittura_sicura scrittura;
    scrittura.scrivi(scrittura.prepara(vecchio), "sostituto");
    scrittura.scrivi(scrittura.prepara(nuovo), "nuovo");
    scrittura.annulla();
    QCOMPARE(avanzi(), QStringList());
    scrittura.conferma();
    QCOMPARE(contenuto(vecchio), QByteArray("vecchio"));
    QVERIFY(!esiste(nuovo));
}

void tst_scrittura_sicura::destinazioni_rifiutate_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("motivo"); // %1: the folder
    QTest::newRow("cartella che non c'e'") << "" << "manca/grafico.pdf" << "la cartella \"%1/manca\" non esiste";
    QTest::newRow("a capo nel nome") << "" << "man\nca/grafico.pdf" << "la cartella \"%1/man\\nca\" non esiste";
    QTest::newRow("una cartella") << "cartella" << "sotto" << QString::fromStdString(testo_errore_sistema(EISDIR));
    QTest::newRow("dentro un file") << "file" << "sotto/grafico.pdf" << QString::fromStdString(testo_errore_sistema(ENOTDIR));
    QTest::newRow("ciclo di collegamenti") << "ciclo" << "a" << QString::fromStdString(testo_errore_sistema(ELOOP));
    QTest::newRow("socket") << "socket" << "presa"
                            << "non è un file né un dispositivo in cui si possa scrivere";
    QTest::newRow("nome troppo lungo") << "" << QString(300, 'n') << QString::fromStdString(testo_errore_sistema(ENAMETOOLONG));
    QTest::newRow("disco in sola lettura") << "sola lettura" << "piccolo/grafico.pdf"
                                           << QString::fromStdString(testo_errore_sistema(EROFS));
}

void tst_scrittura_sicura::destinazioni_rifiutate()
{
    QFETCH(QString, caso);
    QFETCH(QString, nome);
    QFETCH(QString, motivo);
    const std::string destinazione = percorso(nome.toStdString());
    std::unique_ptr<disco_piccolo> disco;
    if (caso == "cartella") {
        QVERIFY(QDir(cartella->path()).mkdir("sotto"));
    } else if (caso == "file") {
        crea(percorso("sotto"), "un file");
    } else if (caso == "ciclo") {
        QVERIFY(symlink("b", percorso("a").c_str()) == 0 && symlink("a", percorso("b").c_str()) == 0);
    } else if (caso == "socket") {
        const int presa = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        std::strncpy(indirizzo.sun_path, destinazione.c_str(), sizeof indirizzo.sun_path - 1);
        QVERIFY(bind(presa, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) == 0);
        close(presa);
    } else if (caso == "sola lettura") {
        disco = std::make_unique<disco_piccolo>(percorso("piccolo"), MS_RDONLY);
        if (!disco->montato())
            QSKIP("un tmpfs si monta solo da root");
    }
    std::string errore;
    try {
        scrittura_sicura scrittura;
        scrittura.prepara(destinazione, genere_file::pdf);
    } catch (const errore_scrittura& e) {
        errore = e.what();
    }
    const QString atteso =
        QString::fromStdString(messaggio(destinazione, motivo.replace("%1", cartella->path()).toStdString()))
            .replace('\n', "\\n");
    QCOMPARE(QString::fromStdString(errore), atteso);
    QCOMPARE(avanzi(), QStringList());
}

void tst_scrittura_sicura::provvisori_tolti_al_segnale_data()
{
    QTest::addColumn<int>("segnale");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void tst_scrittura_sicura::provvisori_tolti_al_segnale()
{
    QFETCH(int, segnale);
    const std::string primo = percorso("grafico1.pdf");
    const std::string secondo = percorso("grafico2.pdf");
    int tubo[2];
    QVERIFY(pipe(tubo) == 0);
    const pid_t figlio = fork();
    QVERIFY(figlio >= 0);
    if (figlio == 0) {
        // As in the program, the signals are left to their default action
        // (the test runner has its own handlers).
        for (int s : {SIGINT, SIGTERM, SIGHUP})
            std::signal(s, SIG_DFL);
        try {
            scrittura_sicura scrittura;
            scrittura.scrivi(scrittura.prepara(primo), "mezza pagina");
            scrittura.prepara(secondo);
            if (write(tubo[1], "p", 1) == 1)
                for (;;)
                    pause();
        } catch (...) {
        }
        _exit(3);
    }
    close(tubo[1]);
    char pronto = 0;
    const ssize_t letti = read(tubo[0], &pronto, 1);
    close(tubo[0]);
    const int provvisori = static_cast<int>(avanzi().size());
    kill(figlio, segnale);
    int stato = 0;
    QCOMPARE(waitpid(figlio, &stato, 0), figlio);
    QCOMPARE(letti, ssize_t{1});
    QCOMPARE(provvisori, 2);
    QVERIFY(WIFSIGNALED(stato));
    QCOMPARE(WTERMSIG(stato), segnale);
    QCOMPARE(avanzi(), QStringList());
    QVERIFY(!esiste(primo) && !esiste(secondo));
}

QTEST_MAIN(tst_scrittura_sicura)
#include "tst_scrittura_sicura.moc"

#include "qt_comune/gif_animata.h"

#include "core/animazione.h"
#include "qt_comune/disegno_animazione.h"

#include <QImage>
#include <QPainter>
#include <gif_lib.h>

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::size_t fotogrammi_massimi = 20000;

// A fixed palette, 6 reds × 7 greens × 6 blues: the frames are a few flat colours and
// their antialiased edges, and every frame shares it.
constexpr int rossi = 6, verdi = 7, blu = 6;

int livello(int valore, int livelli) { return (valore * (livelli - 1) + 127) / 255; }

std::vector<GifColorType> tavolozza()
{
    std::vector<GifColorType> colori(256, GifColorType{0, 0, 0});
    for (int r = 0; r < rossi; ++r)
        for (int g = 0; g < verdi; ++g)
            for (int b = 0; b < blu; ++b)
                colori[static_cast<std::size_t>((r * verdi + g) * blu + b)] = {
                    static_cast<GifByteType>(r * 255 / (rossi - 1)), static_cast<GifByteType>(g * 255 / (verdi - 1)),
                    static_cast<GifByteType>(b * 255 / (blu - 1))};
    return colori;
}

std::vector<GifByteType> indici(const QImage& img)
{
    std::vector<GifByteType> pixel(static_cast<std::size_t>(img.width()) * static_cast<std::size_t>(img.height()));
    std::size_t k = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* riga = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = riga[x];
            pixel[k++] = static_cast<GifByteType>((livello(qRed(c), rossi) * verdi + livello(qGreen(c), verdi)) * blu +
                                                  livello(qBlue(c), blu));
        }
    }
    return pixel;
}

int accoda(GifFileType* gif, const GifByteType* dati, int quanti)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(dati), static_cast<std::size_t>(quanti));
    return quanti;
}

void controlla(int esito, const GifFileType* gif)
{
    if (esito != GIF_OK)
        throw std::runtime_error(std::string("GIF non scritta: ") + GifErrorString(gif->Error));
}

void estensione(GifFileType* gif, int codice, const std::vector<GifByteType>& blocco)
{
    controlla(EGifPutExtension(gif, codice, static_cast<int>(blocco.size()), blocco.data()), gif);
}

// The NETSCAPE2.0 block: loop for ever.
void ripeti_sempre(GifFileType* gif)
{
    controlla(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif);
    const std::string nome = "NETSCAPE2.0";
    controlla(EGifPutExtensionBlock(gif, static_cast<int>(nome.size()), nome.data()), gif);
    const std::array<GifByteType, 3> giri{1, 0, 0};
    controlla(EGifPutExtensionBlock(gif, 3, giri.data()), gif);
    controlla(EGifPutExtensionTrailer(gif), gif);
}

void controlla_opzioni(const opzioni_gif& o)
{
    if (!(o.fps >= 1.0 && o.fps <= 50.0))
        throw std::invalid_argument("I fotogrammi al secondo vanno da 1 a 50.");
    if (!(o.durata >= 0.0) || !std::isfinite(o.durata))
        throw std::invalid_argument("La durata dell'animazione dev'essere un numero di secondi non negativo.");
    if (!(o.da >= 0.0) || !std::isfinite(o.da))
        throw std::invalid_argument("L'inizio dell'animazione dev'essere un numero di secondi non negativo.");
}

} // namespace

std::size_t numero_fotogrammi(double durata, double fps)
{
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(durata * fps)));
}

std::string gif_animazione(const registrazione& r, const risposta& x, const opzioni_gif& o)
{
    controlla_opzioni(o);
    const durata_animazione tutta = durata_di(r, x);
    const double inizio = tutta.inizio + o.da;
    if (inizio > tutta.fine)
        throw std::invalid_argument("L'inizio dell'animazione è oltre la fine della risposta.");
    const double durata = o.durata > 0.0 ? o.durata : tutta.fine - inizio;
    const std::size_t n = numero_fotogrammi(durata, o.fps);
    if (n > fotogrammi_massimi)
        throw std::invalid_argument("Troppi fotogrammi: al più " + std::to_string(fotogrammi_massimi) + ".");

    const QRect zona(QPoint(0, 0), o.misura);
    const scena_animazione scena = scena_di(r, x, escursione_per(zona_oscillatore(zona).width()));
    std::string byte;
    int errore = 0;
    std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(EGifOpen(&byte, accoda, &errore), [](GifFileType* g) {
        int e = 0;
        EGifCloseFile(g, &e);
    });
    if (!gif)
        throw std::runtime_error(std::string("GIF non scritta: ") + GifErrorString(errore));
    EGifSetGifVersion(gif.get(), true);
    std::vector<GifColorType> colori = tavolozza();
    ColorMapObject* mappa = GifMakeMapObject(256, colori.data());
    const int esito = EGifPutScreenDesc(gif.get(), o.misura.width(), o.misura.height(), 8, 0, mappa);
    GifFreeMapObject(mappa);
    controlla(esito, gif.get());
    ripeti_sempre(gif.get());

    const int centesimi = static_cast<int>(std::lround(100.0 / o.fps));
    QImage img(o.misura, QImage::Format_RGB32);
    for (std::size_t k = 0; k < n; ++k) {
        {
            QPainter p(&img);
            disegna_fotogramma(p, zona, scena, istante_al_tempo(r, x, inizio + static_cast<double>(k) / o.fps));
        }
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.DelayTime = centesimi;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        std::vector<GifByteType> blocco(4);
        EGifGCBToExtension(&gcb, blocco.data());
        estensione(gif.get(), GRAPHICS_EXT_FUNC_CODE, blocco);
        controlla(EGifPutImageDesc(gif.get(), 0, 0, o.misura.width(), o.misura.height(), false, nullptr), gif.get());
        std::vector<GifByteType> pixel = indici(img);
        for (int y = 0; y < o.misura.height(); ++y)
            controlla(EGifPutLine(gif.get(), pixel.data() + static_cast<std::size_t>(y) * o.misura.width(), o.misura.width()),
                      gif.get());
    }
    int e = 0;
    if (EGifCloseFile(gif.release(), &e) != GIF_OK)
        throw std::runtime_error(std::string("GIF non scritta: ") + GifErrorString(e));
    return byte;
}

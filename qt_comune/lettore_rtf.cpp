#include "qt_comune/lettore_rtf.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <vector>

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the other bytes are Latin-1.
constexpr std::array<char16_t, 32> cp1252_alto = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

constexpr char16_t sostituto = 0xFFFD;

// Groups deeper than this share the state of the last one kept.
constexpr std::size_t profondita_massima = 256;
// Parameters are clamped here, far beyond any meaningful value.
constexpr long parametro_massimo = 10'000'000;
constexpr long twip_massimi = 14'400;  // ten inches
constexpr double twip_per_pixel = 15.0;

// Destinations that carry no text of the document.
constexpr std::array<std::string_view, 24> destinazioni_ignorate = {
    "info", "stylesheet", "pict", "header", "headerl", "headerr", "headerf", "footer",
    "footerl", "footerr", "footerf", "footnote", "fldinst", "object", "listtable",
    "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "themedata",
    "colorschememapping", "latentstyles", "datastore", "annotation",
};

char16_t da_cp1252(unsigned char c)
{
    if (c >= 0x80 && c < 0xA0)
        return cp1252_alto[c - 0x80];
    return c;
}

bool lettera(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool cifra(char c) { return c >= '0' && c <= '9'; }

int valore_esadecimale(char c)
{
    if (cifra(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A surrogate without its partner becomes the replacement character.
QString senza_surrogati_orfani(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            r += s[i];
            r += s[++i];
        } else {
            r += s[i].isSurrogate() ? QChar(sostituto) : s[i];
        }
    }
    return r;
}

enum class destinazione { testo, tabella_font, tabella_colori, ignorata };

// What a group carries and gives back at its end.
struct stato {
    destinazione dove = destinazione::testo;
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    QTextCharFormat::VerticalAlignment posizione = QTextCharFormat::AlignNormal;
    long mezzi_punti = 24;
    long font = -1;  // -1: the default font of \deff
    long colore = 0;
    long salto_unicode = 1;
    Qt::Alignment allineamento = Qt::AlignLeft;
    long prima = 0, dopo = 0, rientro = 0;  // twips
};

class lettore {
public:
    lettore(const QByteArray& rtf, QTextDocument& documento)
        : testo_(rtf.constData(), static_cast<std::size_t>(rtf.size())), cursore_(&documento)
    {
    }

    void leggi();

private:
    void apri_gruppo();
    void chiudi_gruppo();
    void controllo();
    void parola_di_controllo();
    void esadecimale();
    void simbolo(char c);
    void applica(std::string_view parola, bool ha_parametro, long parametro);
    bool testo_speciale(std::string_view parola, long parametro);
    bool formato_carattere(std::string_view parola, bool ha_parametro, long parametro);
    bool formato_paragrafo(std::string_view parola, long parametro);
    void voce_tabella(std::string_view parola, long parametro);
    void carattere(char16_t c);
    void chiudi_font();
    void scarica();
    QTextCharFormat formato() const;
    QTextBlockFormat paragrafo() const;

    std::string_view testo_;
    std::size_t pos_ = 0;
    QTextCursor cursore_;
    stato st_;
    std::vector<stato> pila_;
    std::size_t gruppi_oltre_ = 0;
    long da_saltare_ = 0;  // fallback characters still to skip after \u
    QString in_attesa_;    // text of the current run, not yet inserted

    std::map<long, QString> font_;
    long font_predefinito_ = -1;
    long font_in_definizione_ = -1;
    QString nome_font_;

    std::vector<QColor> colori_;
    QColor colore_in_definizione_;
};

void lettore::leggi()
{
    while (pos_ < testo_.size()) {
        const char c = testo_[pos_++];
        if (c == '{')
            apri_gruppo();
        else if (c == '}')
            chiudi_gruppo();
        else if (c == '\\')
            controllo();
        else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
            carattere(da_cp1252(static_cast<unsigned char>(c)));
    }
    scarica();
    cursore_.setBlockFormat(paragrafo());
}

void lettore::apri_gruppo()
{
    scarica();
    da_saltare_ = 0;
    if (pila_.size() >= profondita_massima) {
        ++gruppi_oltre_;
        return;
    }
    pila_.push_back(st_);
}

void lettore::chiudi_gruppo()
{
    scarica();
    da_saltare_ = 0;
    if (gruppi_oltre_ > 0) {
        --gruppi_oltre_;
        return;
    }
    if (pila_.empty())
        return;
    if (st_.dove == destinazione::tabella_font)
        chiudi_font();
    st_ = pila_.back();
    pila_.pop_back();
}

void lettore::controllo()
{
    if (pos_ >= testo_.size())
        return;
    if (lettera(testo_[pos_])) {
        parola_di_controllo();
        return;
    }
    const char c = testo_[pos_++];
    if (c == '\'') {
        esadecimale();
        return;
    }
    if (da_saltare_ > 0) {
        --da_saltare_;
        return;
    }
    simbolo(c);
}

void lettore::parola_di_controllo()
{
    const std::size_t inizio = pos_;
    while (pos_ < testo_.size() && lettera(testo_[pos_]))
        ++pos_;
    const std::string_view parola = testo_.substr(inizio, pos_ - inizio);
    bool negativo = false;
    if (pos_ + 1 < testo_.size() && testo_[pos_] == '-' && cifra(testo_[pos_ + 1])) {
        negativo = true;
        ++pos_;
    }
    bool ha_parametro = false;
    long parametro = 0;
    while (pos_ < testo_.size() && cifra(testo_[pos_])) {
        ha_parametro = true;
        parametro = std::min(parametro * 10 + (testo_[pos_] - '0'), parametro_massimo);
        ++pos_;
    }
    if (negativo)
        parametro = -parametro;
    if (pos_ < testo_.size() && testo_[pos_] == ' ')
        ++pos_;
    if (parola == "bin") {
        // Binary data: never text, whatever it holds.
        pos_ += std::min<std::size_t>(static_cast<std::size_t>(std::max(parametro, 0L)),
                                      testo_.size() - pos_);
        return;
    }
    if (da_saltare_ > 0) {
        --da_saltare_;
        return;
    }
    applica(parola, ha_parametro, parametro);
}

void lettore::esadecimale()
{
    if (pos_ + 1 >= testo_.size())
        return;
    const int alto = valore_esadecimale(testo_[pos_]);
    const int basso = valore_esadecimale(testo_[pos_ + 1]);
    if (alto < 0 || basso < 0)
        return;
    pos_ += 2;
    carattere(da_cp1252(static_cast<unsigned char>(alto * 16 + basso)));
}

void lettore::simbolo(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        carattere(static_cast<char16_t>(c));
        break;
    case '~':
        carattere(0x00A0);
        break;
    case '_':
        carattere(0x2011);
        break;
    case '*':
        st_.dove = destinazione::ignorata;
        break;
    case '\n':
    case '\r':
        applica("par", false, 0);
        break;
    default:
        break;
    }
}

void lettore::applica(std::string_view parola, bool ha_parametro, long parametro)
{
    if (std::ranges::find(destinazioni_ignorate, parola) != destinazioni_ignorate.end())
        st_.dove = destinazione::ignorata;
    if (st_.dove == destinazione::ignorata)
        return;
    if (parola == "fonttbl") {
        st_.dove = destinazione::tabella_font;
        return;
    }
    if (parola == "colortbl") {
        st_.dove = destinazione::tabella_colori;
        return;
    }
    if (st_.dove != destinazione::testo) {
        voce_tabella(parola, parametro);
        return;
    }
    if (testo_speciale(parola, parametro))
        return;
    scarica();
    if (!formato_carattere(parola, ha_parametro, parametro))
        formato_paragrafo(parola, parametro);
}

// Words that stand for characters; they join the current run.
bool lettore::testo_speciale(std::string_view parola, long parametro)
{
    if (parola == "tab") {
        carattere(u'\t');
    } else if (parola == "line") {
        carattere(u'\u2028');
    } else if (parola == "u") {
        const long codice = parametro < 0 ? parametro + 65536 : parametro;
        carattere(codice >= 0 && codice <= 0xFFFF ? static_cast<char16_t>(codice) : sostituto);
        da_saltare_ = st_.salto_unicode;
    } else {
        return false;
    }
    return true;
}

bool lettore::formato_carattere(std::string_view parola, bool ha_parametro, long parametro)
{
    const bool acceso = !ha_parametro || parametro != 0;
    if (parola == "b") {
        st_.grassetto = acceso;
    } else if (parola == "i") {
        st_.corsivo = acceso;
    } else if (parola == "ul") {
        st_.sottolineato = acceso;
    } else if (parola == "ulnone") {
        st_.sottolineato = false;
    } else if (parola == "sub") {
        st_.posizione = QTextCharFormat::AlignSubScript;
    } else if (parola == "super") {
        st_.posizione = QTextCharFormat::AlignSuperScript;
    } else if (parola == "nosupersub") {
        st_.posizione = QTextCharFormat::AlignNormal;
    } else if (parola == "plain") {
        const stato base;
        st_.grassetto = base.grassetto;
        st_.corsivo = base.corsivo;
        st_.sottolineato = base.sottolineato;
        st_.posizione = base.posizione;
        st_.mezzi_punti = base.mezzi_punti;
        st_.font = base.font;
        st_.colore = base.colore;
    } else if (parola == "fs") {
        st_.mezzi_punti = parametro > 0 ? std::min(parametro, 1000L) : stato{}.mezzi_punti;
    } else if (parola == "f") {
        st_.font = parametro;
    } else if (parola == "deff") {
        font_predefinito_ = parametro;
    } else if (parola == "cf") {
        st_.colore = parametro;
    } else if (parola == "uc") {
        st_.salto_unicode = std::clamp(parametro, 0L, 16L);
    } else {
        return false;
    }
    return true;
}

bool lettore::formato_paragrafo(std::string_view parola, long parametro)
{
    const long twip = std::clamp(parametro, 0L, twip_massimi);
    if (parola == "par") {
        cursore_.setBlockFormat(paragrafo());
        cursore_.insertBlock(paragrafo());
    } else if (parola == "pard") {
        const stato base;
        st_.allineamento = base.allineamento;
        st_.prima = base.prima;
        st_.dopo = base.dopo;
        st_.rientro = base.rientro;
    } else if (parola == "ql") {
        st_.allineamento = Qt::AlignLeft;
    } else if (parola == "qc") {
        st_.allineamento = Qt::AlignHCenter;
    } else if (parola == "qr") {
        st_.allineamento = Qt::AlignRight;
    } else if (parola == "qj") {
        st_.allineamento = Qt::AlignJustify;
    } else if (parola == "sb") {
        st_.prima = twip;
    } else if (parola == "sa") {
        st_.dopo = twip;
    } else if (parola == "li") {
        st_.rientro = twip;
    } else {
        return false;
    }
    return true;
}

// Control words inside the font and colour tables.
void lettore::voce_tabella(std::string_view parola, long parametro)
{
    const int componente = static_cast<int>(std::clamp(parametro, 0L, 255L));
    if (st_.dove == destinazione::tabella_font && parola == "f") {
        font_in_definizione_ = parametro;
        nome_font_.clear();
    } else if (st_.dove == destinazione::tabella_colori) {
        if (!colore_in_definizione_.isValid())
            colore_in_definizione_ = QColor(0, 0, 0);
        if (parola == "red")
            colore_in_definizione_.setRed(componente);
        else if (parola == "green")
            colore_in_definizione_.setGreen(componente);
        else if (parola == "blue")
            colore_in_definizione_.setBlue(componente);
    }
}

void lettore::carattere(char16_t c)
{
    if (da_saltare_ > 0) {
        --da_saltare_;
        return;
    }
    if (c < 0x20 && c != u'\t')
        return;
    switch (st_.dove) {
    case destinazione::testo:
        in_attesa_ += QChar(c);
        break;
    case destinazione::tabella_font:
        if (c == u';')
            chiudi_font();
        else
            nome_font_ += QChar(c);
        break;
    case destinazione::tabella_colori:
        // An entry without components is the automatic colour (invalid QColor).
        if (c == u';') {
            colori_.push_back(colore_in_definizione_);
            colore_in_definizione_ = QColor();
        }
        break;
    case destinazione::ignorata:
        break;
    }
}

void lettore::chiudi_font()
{
    const QString nome = nome_font_.trimmed();
    if (!nome.isEmpty())
        font_[font_in_definizione_] = nome;
    nome_font_.clear();
}

void lettore::scarica()
{
    if (in_attesa_.isEmpty())
        return;
    cursore_.insertText(senza_surrogati_orfani(in_attesa_), formato());
    in_attesa_.clear();
}

QTextCharFormat lettore::formato() const
{
    QTextCharFormat f;
    f.setFontWeight(st_.grassetto ? QFont::Bold : QFont::Normal);
    f.setFontItalic(st_.corsivo);
    f.setFontUnderline(st_.sottolineato);
    f.setVerticalAlignment(st_.posizione);
    f.setFontPointSize(static_cast<double>(st_.mezzi_punti) / 2.0);
    const auto font = font_.find(st_.font >= 0 ? st_.font : font_predefinito_);
    if (font != font_.end())
        f.setFontFamilies(QStringList{font->second});
    if (st_.colore > 0 && static_cast<std::size_t>(st_.colore) < colori_.size() &&
        colori_[static_cast<std::size_t>(st_.colore)].isValid())
        f.setForeground(colori_[static_cast<std::size_t>(st_.colore)]);
    return f;
}

QTextBlockFormat lettore::paragrafo() const
{
    QTextBlockFormat b;
    b.setAlignment(st_.allineamento);
    b.setTopMargin(static_cast<double>(st_.prima) / twip_per_pixel);
    b.setBottomMargin(static_cast<double>(st_.dopo) / twip_per_pixel);
    b.setLeftMargin(static_cast<double>(st_.rientro) / twip_per_pixel);
    return b;
}

} // namespace

void leggi_rtf(const QByteArray& rtf, QTextDocument& documento)
{
    documento.clear();
    lettore(rtf, documento).leggi();
}

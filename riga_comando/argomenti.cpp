#include "riga_comando/argomenti.h"

#include "grafici/grafici.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <functional>

namespace {

constexpr std::array<formato_grafico, 6> formati = {formato_grafico::pdf, formato_grafico::png,
                                                    formato_grafico::svg, formato_grafico::dxf,
                                                    formato_grafico::plo, formato_grafico::lst};

// The graph window's size: room for the page below the buttons' band, and a
// page image that still fits in memory.
constexpr int finestra_minima_l = 320, finestra_minima_a = 240, finestra_massima = 16384;

std::optional<formato_grafico> formato_di(std::string_view nome)
{
    for (formato_grafico f : formati) {
        const std::string_view n = nome_formato(f);
        if (std::ranges::equal(nome, n, [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return f;
    }
    return std::nullopt;
}

std::optional<formato_grafico> formato_da_estensione(std::string_view file)
{
    const auto punto = file.find_last_of('.');
    if (punto == std::string_view::npos || file.find('/', punto) != std::string_view::npos)
        return std::nullopt;
    return formato_di(file.substr(punto + 1));
}

std::optional<long> intero(std::string_view testo)
{
    long valore = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (errore != std::errc{} || fine != testo.data() + testo.size() || testo.empty() || testo[0] == '-' ||
        testo[0] == '+')
        return std::nullopt;
    return valore;
}

int grafico_da(std::string_view testo)
{
    const auto n = intero(testo);
    if (!n || *n < 1 || *n > 4)
        throw errore_argomenti("il grafico deve essere 1, 2, 3 o 4, non \"" + std::string(testo) + "\"");
    return static_cast<int>(*n);
}

std::uint16_t pagina_da(std::string_view testo)
{
    const auto n = intero(testo);
    if (!n || *n < 1 || *n > 65535)
        throw errore_argomenti("la pagina deve essere un numero intero da 1 in su, non \"" +
                               std::string(testo) + "\"");
    return static_cast<std::uint16_t>(*n);
}

void leggi_finestra(std::string_view testo, richiesta& r)
{
    const auto x = testo.find_first_of("xX");
    const auto l = x == std::string_view::npos ? std::nullopt : intero(testo.substr(0, x));
    const auto a = x == std::string_view::npos ? std::nullopt : intero(testo.substr(x + 1));
    if (!l || !a || *l < finestra_minima_l || *a < finestra_minima_a || *l > finestra_massima ||
        *a > finestra_massima)
        throw errore_argomenti("la finestra va data come LARGHEZZAxALTEZZA in pixel, da " +
                               std::to_string(finestra_minima_l) + "x" + std::to_string(finestra_minima_a) +
                               " a " + std::to_string(finestra_massima) + "x" +
                               std::to_string(finestra_massima) + ", non \"" + std::string(testo) + "\"");
    r.larghezza_finestra = static_cast<int>(*l);
    r.altezza_finestra = static_cast<int>(*a);
}

struct opzione {
    std::string_view nome;
    bool solo_grafico;
    bool con_valore;
    std::function<void(richiesta&, std::string_view)> applica;
};

const std::array<opzione, 8>& opzioni()
{
    static const std::array<opzione, 8> tabella = {{
        {"--massa", false, true, [](richiesta& r, std::string_view v) { r.massa = v; }},
        {"--rigidezza", false, true, [](richiesta& r, std::string_view v) { r.rigidezza = v; }},
        {"--smorzamento", false, true, [](richiesta& r, std::string_view v) { r.smorzamento = v; }},
        {"--pagina", true, true, [](richiesta& r, std::string_view v) { r.pagina = pagina_da(v); }},
        {"--tutte", true, false, [](richiesta& r, std::string_view) { r.tutte = true; }},
        {"--formato", true, true,
         [](richiesta& r, std::string_view v) {
             const auto f = formato_di(v);
             if (!f)
                 throw errore_argomenti("formato sconosciuto \"" + std::string(v) +
                                        "\": i formati sono pdf, png, svg, dxf, plo e lst");
             r.formato = *f;
         }},
        {"-o", true, true, [](richiesta& r, std::string_view v) { r.uscita = v; }},
        {"--finestra", true, true, [](richiesta& r, std::string_view v) { leggi_finestra(v, r); }},
    }};
    return tabella;
}

const opzione* trova_opzione(std::string_view nome)
{
    for (const opzione& o : opzioni())
        if (o.nome == nome)
            return &o;
    return nullptr;
}

bool chiede_aiuto(const std::vector<std::string>& argomenti)
{
    for (const std::string& a : argomenti) {
        if (a == "--")
            return false;
        if (a == "--help" || a == "-h")
            return true;
    }
    return false;
}

} // namespace

std::string_view nome_formato(formato_grafico formato)
{
    switch (formato) {
    case formato_grafico::pdf: return "pdf";
    case formato_grafico::png: return "png";
    case formato_grafico::svg: return "svg";
    case formato_grafico::dxf: return "dxf";
    case formato_grafico::plo: return "plo";
    case formato_grafico::lst: return "lst";
    }
    return "pdf";
}

richiesta leggi_argomenti(const std::vector<std::string>& argomenti)
{
    richiesta r;
    if (argomenti.empty() || chiede_aiuto(argomenti))
        return r;
    const std::string& nome_comando = argomenti.front();
    if (nome_comando == "calcola")
        r.cosa = comando::calcola;
    else if (nome_comando == "grafico")
        r.cosa = comando::grafico;
    else
        throw errore_argomenti("comando sconosciuto \"" + nome_comando + "\": i comandi sono calcola e grafico");

    std::vector<std::string_view> posizionali;
    bool formato_dato = false, pagina_data = false, solo_posizionali = false;
    for (std::size_t i = 1; i < argomenti.size(); ++i) {
        const std::string_view a = argomenti[i];
        if (solo_posizionali || a == "-" || !a.starts_with('-')) {
            posizionali.push_back(a);
            continue;
        }
        if (a == "--") {
            solo_posizionali = true;
            continue;
        }
        const auto uguale = a.starts_with("--") ? a.find('=') : std::string_view::npos;
        const std::string_view nome = a.substr(0, uguale);
        const opzione* o = trova_opzione(nome);
        if (!o || (o->solo_grafico && r.cosa != comando::grafico))
            throw errore_argomenti("opzione sconosciuta per " + nome_comando + ": " + std::string(nome));
        std::string_view valore;
        if (uguale != std::string_view::npos) {
            if (!o->con_valore)
                throw errore_argomenti("l'opzione " + std::string(nome) + " non vuole un valore");
            valore = a.substr(uguale + 1);
        } else if (o->con_valore) {
            if (++i == argomenti.size())
                throw errore_argomenti("manca il valore dell'opzione " + std::string(nome));
            valore = argomenti[i];
        }
        o->applica(r, valore);
        formato_dato = formato_dato || nome == "--formato";
        pagina_data = pagina_data || nome == "--pagina";
    }

    if (r.cosa == comando::grafico) {
        if (posizionali.empty())
            throw errore_argomenti("manca il numero del grafico: ondalia grafico N, con N da 1 a 4");
        r.grafico = grafico_da(posizionali.front());
        posizionali.erase(posizionali.begin());
        if (pagina_data && r.tutte)
            throw errore_argomenti("--pagina e --tutte si escludono: scegli una pagina o tutte");
        if (!formato_dato)
            r.formato = formato_da_estensione(r.uscita).value_or(formato_grafico::pdf);
    }
    if (r.cosa == comando::grafico && posizionali.size() > 1)
        throw errore_argomenti("una sola registrazione per volta: \"" + std::string(posizionali[1]) +
                               "\" è di troppo");
    r.registrazioni.assign(posizionali.begin(), posizionali.end());
    return r;
}

std::string testo_aiuto()
{
    std::string grafici;
    for (std::size_t i = 0; i < voci_grafici.size(); ++i)
        grafici += "  " + std::to_string(i + 1) + "  " + std::string(voci_grafici[i]) + "\n";
    return "Uso:\n"
           "  ondalia                      apre la finestra del programma\n"
           "  ondalia calcola [PARAMETRI] [REGISTRAZIONE...]\n"
           "      scrive la tabella del moto come la mostra la finestra dopo \"Calcola\",\n"
           "      poi una riga \"----\" e le sedici righe del riepilogo; con più\n"
           "      registrazioni, una dopo l'altra\n"
           "  ondalia grafico N [--pagina P | --tutte] [--formato F] [-o FILE]\n"
           "                  [--finestra LxA] [PARAMETRI] [REGISTRAZIONE]\n"
           "      calcola e disegna il grafico N in un file; scrive il nome di ogni file\n"
           "  ondalia --help               mostra questo aiuto\n"
           "\n"
           "Parametri, letti come le celle della griglia (punto decimale, esponente facoltativo):\n"
           "  --massa M          massa m [kg], maggiore di zero (predefinita 100)\n"
           "  --rigidezza K      costante elastica k [N/m], non negativa (predefinita 100000)\n"
           "  --smorzamento C    costante viscosa c [N s/m], non negativa (predefinita 100)\n"
           "\n"
           "REGISTRAZIONE: il nome di una delle trenta registrazioni dell'elenco (per esempio\n"
           "  03_Tolmezzo), cercata nella cartella del programma, oppure il percorso di un\n"
           "  file di accelerogramma (./03_Tolmezzo per un file della cartella corrente).\n"
           "  Senza: la registrazione predefinita, 01_codroipo, come all'avvio della\n"
           "  finestra (nella cartella ONDALIA_DATI, se indicata).\n"
           "\n"
           "Grafici:\n" +
           grafici +
           "\n"
           "Opzioni di grafico:\n"
           "  --pagina P         la pagina P, di 1000 campioni (predefinita 1)\n"
           "  --tutte            tutte le pagine: in pdf un file di più pagine, negli altri\n"
           "                     formati un file per pagina, con \"_paginaP\" nel nome\n"
           "  --formato F        pdf (la stampa), png o svg (lo schermo), dxf (disegno DXF),\n"
           "                     plo (plotter HP-GL), lst (lista di linee); predefinito:\n"
           "                     dall'estensione di -o, altrimenti pdf\n"
           "  -o FILE            il file da scrivere; predefinito\n"
           "                     REGISTRAZIONE_graficoN_paginaP.F nella cartella corrente\n"
           "                     (REGISTRAZIONE_graficoN.pdf con --tutte)\n"
           "  --finestra LxA     larghezza e altezza in pixel della finestra del grafico,\n"
           "                     per png e svg (predefinita 1280x1024)\n"
           "\n"
           "Le opzioni accettano anche la forma --opzione=VALORE. Un file esistente viene\n"
           "sostituito solo quando quello nuovo è completo.\n"
           "\n"
           "Esito: 0 quando tutto riesce, anche con un calcolo instabile (l'avviso va sullo\n"
           "standard error); 1 con un errore, spiegato in una riga sullo standard error.\n";
}

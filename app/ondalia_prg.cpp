// ondalia: the commands that draw nothing run here, without loading Qt; the
// window and the commands that draw are handed to the program that draws,
// which takes this process's place.
#include "core/lettura_file.h"
#include "riga_comando/comune.h"
#include "riga_comando/riga_comando.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

constexpr const char* nome_programma_grafico = "ondalia-grafica";

// Beside this program (the build folder), else in libexec/ beside its bin/ (an
// installation).
std::filesystem::path programma_grafico()
{
    const std::filesystem::path cartella = cartella_programma();
    const std::filesystem::path accanto = cartella / nome_programma_grafico;
    if (access(accanto.c_str(), X_OK) == 0)
        return accanto;
    return cartella.parent_path() / "libexec" / nome_programma_grafico;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!apre_la_finestra(argc, argv)) {
        const std::optional<richiesta> r = leggi_riga_comando(argc, argv);
        if (!r)
            return 1;
        if (!disegna_grafici(*r))
            return esegui_comando_testo(*r);
    }
    const std::filesystem::path grafico = programma_grafico();
    execv(grafico.c_str(), argv);
    scrivi_su_errore("impossibile avviare \"" + grafico.string() + "\", la parte del programma che disegna: " +
                     testo_errore_sistema(errno));
    return 1;
}

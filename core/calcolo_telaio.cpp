#include "core/calcolo_telaio.h"

std::vector<double> sd_dello_spettro(const modi_telaio& m, const spettro_telaio& s)
{
    if (!s.q)
        return sd_della_norma(m, [&](double periodo, double xi) { return ordinata(allo_smorzamento(s.elastico, xi), periodo); });
    const spettro_progetto progetto = spettro_di_progetto(s.elastico, *s.q, s.regola);
    return sd_della_norma(m, [&](double periodo, double) { return ordinata(progetto, periodo); });
}

calcolo_telaio calcola_telaio(const scelte_telaio& s, const registrazione* dati)
{
    calcolo_telaio c{calcola_modi(s.struttura), std::nullopt, std::nullopt};
    if (dati)
        c.storia = storia_modale(s.struttura, c.modi, *dati);
    if (s.norma)
        c.spettrale = analisi_spettrale(c.modi, s.struttura, sd_dello_spettro(c.modi, *s.norma), s.combinazione);
    else if (dati)
        c.spettrale = analisi_spettrale(c.modi, s.struttura, sd_della_registrazione(c.modi, *dati), s.combinazione);
    return c;
}

#pragma once
#include <QString>
#include <functional>

class QWidget;

// The two kinds of modal box the program shows: a plain message (a refused
// command) and the error box with a stop sign (a failed file operation).
enum class tipo_avviso { messaggio, errore };

void mostra_avviso(QWidget* padre, const QString& testo);
void mostra_errore(QWidget* padre, const QString& testo);
// A plain message with a line of detail under it, in the box's smaller print.
void mostra_avviso_con_dettaglio(QWidget* padre, const QString& testo, const QString& dettaglio);

// Tests replace the modal boxes with a recorder; an empty function restores them.
using registro_avvisi = std::function<void(tipo_avviso, const QString&)>;
void imposta_registro_avvisi(registro_avvisi registro);
// The recorder sees a box's text; the detail under it goes to this one, when set.
using registro_dettagli = std::function<void(const QString&)>;
void imposta_registro_dettagli(registro_dettagli registro);

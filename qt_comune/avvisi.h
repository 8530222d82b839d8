#pragma once
#include <QString>
#include <functional>

class QWidget;

// The two kinds of modal box the program shows: a plain message (a refused
// command) and the error box with a stop sign (a failed file operation).
enum class tipo_avviso { messaggio, errore };

void mostra_avviso(QWidget* padre, const QString& testo);
void mostra_errore(QWidget* padre, const QString& testo);

// Tests replace the modal boxes with a recorder; an empty function restores them.
using registro_avvisi = std::function<void(tipo_avviso, const QString&)>;
void imposta_registro_avvisi(registro_avvisi registro);

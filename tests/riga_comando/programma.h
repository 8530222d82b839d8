#pragma once
// The built program run as a user runs it from a shell: what the command line's tests share.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cmath>
#include <numbers>

inline const QString programma = QStringLiteral(ONDALIA_PROGRAMMA);

// Two header lines, then `righe` lines of six samples 0.01 s apart: a ground
// acceleration of 1.5 Hz and `ampiezza` g.
inline QByteArray file_registrazione(int righe, double ampiezza)
{
    QByteArray testo = "prova\nsintetica\n";
    for (int r = 0; r < righe; ++r) {
        for (int k = 0; k < 6; ++k) {
            const double t = (r * 6 + k) * 0.01;
            testo += QString::asprintf("%6.2f%6.3f", t, ampiezza * std::sin(2 * std::numbers::pi * 1.5 * t)).toLatin1();
        }
        testo += '\n';
    }
    return testo;
}

inline void scrivi(const QString& percorso, const QByteArray& contenuto)
{
    QFile file(percorso);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(percorso));
    file.write(contenuto);
}

// The environment of a machine without any display.
inline QProcessEnvironment senza_display()
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* nome : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "ONDALIA_DATI"})
        ambiente.remove(nome);
    return ambiente;
}

struct esito_processo {
    int stato = -1;
    QString uscita;
    QString errori;
};

// With `insieme`, standard error goes into uscita where the program wrote it.
inline esito_processo esegui(const QString& eseguibile, const QStringList& argomenti, const QString& cartella,
                             const QProcessEnvironment& ambiente, bool insieme = false)
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setWorkingDirectory(cartella);
    if (insieme)
        p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(eseguibile, argomenti);
    esito_processo esito;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return esito;
    esito.stato = p.exitCode();
    esito.uscita = QString::fromUtf8(p.readAllStandardOutput());
    if (!insieme)
        esito.errori = QString::fromUtf8(p.readAllStandardError());
    return esito;
}

// A PDF's text by pdftotext (with `opzione`), or with "info" what pdfinfo says of it.
inline QString testo_pdf(const QString& file, const QString& opzione = "-layout")
{
    QProcess p;
    p.start(opzione == "info" ? "pdfinfo" : "pdftotext", opzione == "info" ? QStringList{file}
                                                                          : QStringList{opzione, file, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pagine_pdf(const QString& file)
{
    const QStringList righe = testo_pdf(file, "info").split('\n');
    for (const QString& riga : righe)
        if (riga.startsWith("Pages:"))
            return riga.mid(6).trimmed().toInt();
    return -1;
}

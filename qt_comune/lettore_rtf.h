#pragma once
#include <QByteArray>

class QTextDocument;

// Replaces the content of documento with the rich text rtf: groups, paragraphs
// (\par, \pard, \qc ...), line breaks, tabs, bold, italic, underline,
// subscript and superscript, size, the font and colour tables, \'hh
// (Windows-1252) and \uN escapes.
// Destinations it does not know are left out. Malformed text is read as far
// as it makes sense; the reader never fails and never reads past the input.
void leggi_rtf(const QByteArray& rtf, QTextDocument& documento);

#pragma once
// Rich text (RTF) of the news messages, read into a text document by a reader of our own that
// knows the little the news uses: groups, paragraphs and line breaks, bold, italic, underline,
// font sizes, the colour table and colours, alignment, hexadecimal and Unicode characters, and
// web links (HYPERLINK fields). Everything else is skipped: tables of fonts and styles, pictures,
// ignorable destinations and control words it does not know.
//
// The text comes from the network, so every measure is bounded: the input is read up to
// kMaxInput bytes, groups nest at most kMaxDepth deep (deeper ones are skipped whole), a font
// size, a colour table and a link address all have their limits, and the document receives at
// most one character and one paragraph per input byte. Needs QtGui only, no window.

#include <QByteArrayView>

class QTextDocument;

namespace korvel {

inline constexpr qsizetype kRtfMaxInput = 1024 * 1024;
inline constexpr int kRtfMaxDepth = 100;

// Replaces the document's content. Bytes that do not start with "{\rtf" are taken as plain
// text in the Windows-1252 character set.
void LoadRichText(QTextDocument& document, QByteArrayView bytes);

} // namespace korvel

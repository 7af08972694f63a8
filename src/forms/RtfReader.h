#pragma once
// Rich text (RTF) of the news messages, read into a text document by a reader of our own that
// knows the little the news uses: groups, paragraphs and line breaks, bold, italic, underline,
// font sizes, the colour table and colours, alignment, hexadecimal and Unicode characters, and
// web links (HYPERLINK fields). Everything else is skipped: tables of fonts and styles, pictures,
// ignorable destinations and control words it does not know.
//
// The text comes from the network, so every measure is bounded: the input is read up to
// kRtfMaxInput bytes, groups nest at most kRtfMaxDepth deep (deeper ones are skipped whole), a
// font size, a colour table and a link address all have their limits, and the document takes
// at most kRtfMaxCharacters characters in kRtfMaxParagraphs paragraphs: what comes after is not
// read, and a word longer than any real one gets an invisible break, so the viewer never lays
// out more than a long message. Needs QtGui only, no window.

#include <QByteArrayView>

class QTextDocument;

namespace korvel {

inline constexpr qsizetype kRtfMaxInput = 1024 * 1024;
inline constexpr int kRtfMaxDepth = 100;
inline constexpr qsizetype kRtfMaxCharacters = 200000;
inline constexpr int kRtfMaxParagraphs = 10000;

// Replaces the document's content. Bytes that do not start with "{\rtf" are taken as plain
// text in the Windows-1252 character set, within the same bounds.
void LoadRichText(QTextDocument& document, QByteArrayView bytes);

} // namespace korvel

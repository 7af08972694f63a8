// The reader of the news's rich text: small documents and what the viewer's document holds
// after reading them, and input built to hurt it.

#include "forms/RtfReader.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace korvel;

namespace {

// The document in a line: paragraphs joined by '|', alignment as [c] [r] [j], each run of
// formatted text as {format:text}, line breaks as <br>.
QString describe(const QTextDocument& doc) {
    // Each block becomes one entry; blocks are separated by '|', so an empty paragraph shows as
    // nothing between two bars and an empty document as an empty string.
    QStringList blocks;
    // QTextDocument always holds at least one block, so even a document read from empty input
    // yields one entry.
    for (QTextBlock b = doc.begin(); b != doc.end(); b = b.next()) {
        QString out;
        // Centre is tested first because AlignHCenter and AlignJustify are separate bits; a block
        // with no horizontal bit set (left) gets no tag.
        const Qt::Alignment a = b.blockFormat().alignment();
        if (a & Qt::AlignHCenter)
            out += u"[c]";
        else if (a & Qt::AlignRight)
            out += u"[r]";
        else if (a & Qt::AlignJustify)
            out += u"[j]";
        // A block's text is walked fragment by fragment, and each fragment is a run sharing one
        // QTextCharFormat, so the braces in the result show exactly where the reader changed
        // format.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            QStringList attrs;
            // Only an exact Bold weight counts, so a run with some other heavier weight would
            // print as plain.
            if (cf.fontWeight() == QFont::Bold) attrs << QStringLiteral("b");
            if (cf.fontItalic()) attrs << QStringLiteral("i");
            if (cf.fontUnderline()) attrs << QStringLiteral("u");
            // The size is printed only when the property was set, which tells a reset size apart
            // from a size equal to the default.
            if (cf.hasProperty(QTextFormat::FontPointSize))
                attrs << QStringLiteral("pt=%1").arg(cf.fontPointSize());
            // Colours print as "#rrggbb" names, so the colour-table rows compare hex triples.
            if (cf.hasProperty(QTextFormat::ForegroundBrush)) attrs << cf.foreground().color().name();
            if (cf.isAnchor()) attrs << QStringLiteral("href=") + cf.anchorHref();
            QString text = f.text();
            // A \line break is stored as U+2028 inside the block rather than as a new block; it is
            // printed as <br> to keep it apart from '|'.
            text.replace(QChar(QChar::LineSeparator), QStringLiteral("<br>"));
            // Unformatted runs print bare, so "{b:x}y" means bold x followed by plain y.
            out += attrs.isEmpty() ? text : u'{' + attrs.join(u',') + u':' + text + u'}';
        }
        blocks << out;
    }
    return blocks.join(u'|');
}

// Builds large inputs by concatenation; reserving first avoids reallocating while building strings
// of a million bytes.
QByteArray repeated(const QByteArray& piece, int times) {
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int k = 0; k < times; ++k)
        out += piece;
    return out;
}

} // namespace

// Every slot loads a byte array into a fresh QTextDocument through LoadRichText and then inspects
// only the resulting document.
class TestRtfReader : public QObject {
    Q_OBJECT
private slots:
    void documents_data();
    void documents();
    void hostileInput_data();
    void hostileInput();
    void shuffledTokens();
    void boundsCutTheRest_data();
    void boundsCutTheRest();
    void replacesEarlierContent();
};

void TestRtfReader::documents_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // Each row has a name, the raw input bytes and the describe() string the document must yield.
    const auto row = [](const char* name, const QByteArray& rtf, const QString& expected) {
        QTest::newRow(name) << rtf << expected;
    };
    row("words", "{\\rtf1\\ansi\\deff0 Hello world}", QStringLiteral("Hello world"));
    // \par\par leaves one empty paragraph between Two and Three.
    row("paragraphs", "{\\rtf1 One\\par Two\\par\\par Three}", QStringLiteral("One|Two||Three"));
    row("line break", "{\\rtf1 One\\line Two}", QStringLiteral("One<br>Two"));
    // A backslash followed by a newline acts as a paragraph mark.
    row("escaped line end is a paragraph", "{\\rtf1 a\\\nb}", QStringLiteral("a|b"));
    // Raw CR and LF bytes inside rich text add nothing, so the two letters join.
    row("line ends in the source are nothing", "{\\rtf1 a\r\nb}", QStringLiteral("ab"));
    row("bold italic underline", "{\\rtf1 a \\b b\\b0  \\i i\\i0  \\ul u\\ulnone  {\\b\\i\\ul all}.}",
        QStringLiteral("a {b:b} {i:i} {u:u} {b,i,u:all}."));
    row("a group keeps its format", "{\\rtf1 {\\b bold {\\i both}} plain}",
        QStringLiteral("{b:bold }{b,i:both} plain"));
    // \fs counts half points: 30 gives pt=15. \plain drops bold, italic and size, and its single
    // delimiter blank is swallowed, leaving " y".
    row("plain resets", "{\\rtf1 \\b\\i\\fs30 x\\plain  y}", QStringLiteral("{b,i,pt=15:x} y"));
    // 40 half points give pt=20 and 16 give pt=8; a bare \fs gives pt=12, while \fs0 sets no size
    // at all.
    row("font sizes", "{\\rtf1 {\\fs40 big}{\\fs16 small}{\\fs bare}{\\fs0 none}}",
        QStringLiteral("{pt=20:big}{pt=8:small}{pt=12:bare}none"));
    // The size is clamped to 144 points even when the digits overflow, and a negative size sets
    // nothing.
    row("huge font size", "{\\rtf1 {\\fs99999999999999 x}{\\fs-40 y}}", QStringLiteral("{pt=144:x}y"));
    // Entry 0 of the table is the empty slot before the first ';'. \cf0 and any index the table
    // lacks, including a negative one, leave the colour unset.
    row("colour table",
        "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
        "{\\cf1 red}{\\cf2 green}{\\cf9 none}{\\cf0 auto}{\\cf-1 neg}}",
        QStringLiteral("{#ff0000:red}{#008000:green}noneautoneg"));
    // Each component is clamped to 0..255: 999 becomes ff, -5 becomes 00 and 7 stays 07.
    row("colour out of range", "{\\rtf1{\\colortbl;\\red999\\green-5\\blue7;}\\cf1 x}",
        QStringLiteral("{#ff0007:x}"));
    // The expected text shows \'e9 read as é, \'80 as the euro sign, \'97 as an em dash and \'5c
    // as a literal backslash, so hex bytes go through a code page rather than straight to Unicode.
    row("hex characters", "{\\rtf1 caf\\'e9 \\'80 5\\'97 \\'5c}",
        QStringLiteral("caf\u00e9 \u20ac 5\u2014 \\"));
    row("unicode with fallback", "{\\rtf1 \\u8364?x}", QStringLiteral("\u20acx"));
    row("unicode with a longer fallback", "{\\rtf1\\uc2 \\u916ab c}", QStringLiteral("\u0394 c"));
    // A hex escape counts as one fallback character, so \'e9 is skipped in full and é appears only
    // once.
    row("unicode with a hex fallback", "{\\rtf1 \\u233\\'e9 x}", QStringLiteral("\u00e9 x"));
    // Negative values are read as unsigned 16-bit: -10179 + 65536 = 0xD83D and -8704 + 65536 =
    // 0xDE00, a surrogate pair that joins into U+1F600.
    row("unicode pair", "{\\rtf1 \\u-10179?\\u-8704?!}", QStringLiteral("\U0001F600!"));
    // A high surrogate with no low half after it becomes U+FFFD rather than being dropped.
    row("lone half of a pair", "{\\rtf1 \\u-10179?x}", QStringLiteral("\ufffdx"));
    // An overflowing value, a missing number, zero and anything above 65535 each produce nothing,
    // yet the fallback '?' is still skipped.
    row("invalid unicode", "{\\rtf1 a\\u99999999999?b\\u?c\\u0?d\\u70000?e}", QStringLiteral("abcde"));
    // Escaped braces and backslash become literal; \~ is a no-break space and the named symbols
    // map to their Unicode characters, with \tab becoming a tab character.
    row("symbols", "{\\rtf1 \\{x\\} \\\\ a\\~b\\emdash\\bullet\\ldblquote q\\rdblquote\\tab t}",
        QStringLiteral("{x} \\ a\u00a0b\u2014\u2022\u201cq\u201d\tt"));
    // Font table, stylesheet, any \* destination, pictures and \info are all skipped with their
    // contents, so only "visible" remains.
    row("skipped destinations",
        "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\stylesheet{\\s0 Normal;}}"
        "{\\*\\generator Writer;}{\\*\\unknown text}{\\pict\\pngblip 89504e47}"
        "{\\info{\\title T}}visible}",
        QStringLiteral("visible"));
    // \bin6 consumes exactly six raw bytes after its delimiter blank, braces and backslash
    // included, so "}{\}ab" never reaches the group parser.
    row("binary data", "{\\rtf1{\\pict\\bin6 }{\\}ab}after}", QStringLiteral("after"));
    // Unknown control words and their numeric parameters are ignored; the blank after 99 is their
    // delimiter, so only one blank separates the words.
    row("unknown words", "{\\rtf1\\viewkind4\\pard\\sa200\\sl276\\slmult1\\lang9 Text \\zzzz99 more}",
        QStringLiteral("Text more"));
    // Alignment sticks to following paragraphs until \pard resets it; "right" is preceded by a \qr
    // given after the second \par.
    row("alignment", "{\\rtf1\\qc centred\\par\\pard left\\par\\qr right\\par\\qj just}",
        QStringLiteral("[c]centred|left|[r]right|[j]just"));
    row("web link",
        "{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"https://news.korvel-voice.org/1.7\"}}"
        "{\\fldrslt{\\ul release}}} now}",
        QStringLiteral("see {u,href=https://news.korvel-voice.org/1.7:release} now"));
    // A field whose target is not a web address keeps only its result text, with no anchor.
    row("link that is no web address",
        "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"file:///etc/passwd\"}"
        "{\\fldrslt here}}}",
        QStringLiteral("here"));
    // A run of 201 letters is cut after 200 with a zero-width space, so the viewer can wrap it;
    // the final x follows the break.
    row("a word longer than any real one", "{\\rtf1 " + QByteArray(201, 'x') + " y}",
        QString(200, u'x') + QChar(0x200B) + QStringLiteral("x y"));
    // Plain input is split the same way: 401 letters give 200, a break, 200, a break and 1.
    row("plain word longer than any real one", QByteArray(401, 'x'),
        QString(200, u'x') + QChar(0x200B) + QString(200, u'x') + QChar(0x200B) + u'x');
    // Text after the outer group closes is dropped.
    row("text after the document", "{\\rtf1 in}out", QStringLiteral("in"));
    // Input not starting with the rich text header is shown as plain text: newlines become
    // paragraphs, byte 0xE9 becomes é, and braces stay literal.
    row("not rich text", "Plain news\nsecond line caf\xe9 {\\b x}",
        QStringLiteral("Plain news|second line caf\u00e9 {\\b x}"));
    // The header must sit at byte 0; one leading blank makes the whole input plain text.
    row("rich text must come first", " {\\rtf1 x}", QStringLiteral(" {\\rtf1 x}"));
    // Empty input gives one empty block, which describe() prints as an empty string.
    row("empty", "", QString());
}

void TestRtfReader::documents() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument doc;
    // The return value is ignored here, so these rows check only the document's content.
    LoadRichText(doc, rtf);
    QCOMPARE(describe(doc), expected);
}

void TestRtfReader::hostileInput_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected"); // a null string: only that it survives
    // An unclosed group still flushes its text; the blank before "abc" is real text because the
    // blank after \rtf1 was its delimiter.
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 {{{ abc") << QStringLiteral(" abc");
    // Closing the outer group ends reading, so "b" after the surplus braces is lost.
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}}}b") << QStringLiteral("a");
    // Text nested deeper than the bound is dropped, but braces keep being counted, so "after" is
    // back at the outer level and is kept.
    QTest::newRow("100 000 nested groups")
        << "{\\rtf1 " + repeated("{", 100000) + "deep" + repeated("}", 100000) + "after}"
        << QStringLiteral("after");
    // kRtfMaxDepth - 2 groups inside the outer one still fit, so their text is kept with the bold
    // format.
    QTest::newRow("nesting within the bound") << "{\\rtf1 " + repeated("{\\b", kRtfMaxDepth - 2) + " deep" +
                                                     repeated("}", kRtfMaxDepth - 2) + " after}"
                                              << QStringLiteral("{b:deep} after");
    // An expected value of QString() means the row only checks the size bounds in hostileInput.
    QTest::newRow("100 000 unclosed groups") << "{\\rtf1 " + repeated("{\\i x", 100000) << QString();
    // A lone trailing backslash is discarded without affecting earlier text.
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
    // A malformed hex escape is dropped and its letters are kept as text.
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << QStringLiteral("azzb");
    QTest::newRow("hex cut at the end") << QByteArray("{\\rtf1 a\\'4") << QStringLiteral("a4");
    // An overflowing \bin length swallows everything left in the input.
    QTest::newRow("huge binary length") << QByteArray("{\\rtf1 a\\bin99999999999 b}") << QStringLiteral("a");
    // A negative \bin length skips nothing, so "b" survives.
    QTest::newRow("negative binary length") << QByteArray("{\\rtf1 a\\bin-5 b}") << QStringLiteral("ab");
    // A control word of 100 000 letters is read through and ignored, and its delimiter blank is
    // swallowed.
    QTest::newRow("endless control word")
        << "{\\rtf1 \\" + repeated("a", 100000) + " x}" << QStringLiteral("x");
    // A parameter of 100 000 digits clamps the same way as an overflowing one, to 144 points.
    QTest::newRow("endless parameter")
        << "{\\rtf1 \\fs" + repeated("9", 100000) + " x}" << QStringLiteral("{pt=144:x}");
    // A colour table of 100 000 entries must not let \cf9999 pick a colour.
    QTest::newRow("endless colour table")
        << "{\\rtf1{\\colortbl" + repeated(";\\red1", 100000) + "}\\cf9999 x}" << QStringLiteral("x");
    // A link target of 100 000 characters only needs to be survived.
    QTest::newRow("endless link") << "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://" +
                                         repeated("a", 100000) + "\"}{\\fldrslt x}}}"
                                  << QString();
    QTest::newRow("star at the end") << QByteArray("{\\rtf1\\*") << QString();
    QTest::newRow("a million characters of paragraphs")
        << "{\\rtf1 " + repeated("\\par ", 300000) + "}" << QString();
    QTest::newRow("a million characters of formats")
        << "{\\rtf1 " + repeated("\\b a\\b0 b", 200000) + "}" << QString();
    // An explicit length of 11 keeps the embedded NUL byte and the bytes after it.
    QTest::newRow("nul bytes") << QByteArray("{\\rtf1 a\0b}", 11) << QString();
    QTest::newRow("plain text of a million lines") << repeated("x\n", 1000000) << QString();
    QTest::newRow("plain text of a million characters") << repeated("x", 1000000) << QString();
}

// These checks rest only on the declared bounds, so they hold for every row, whatever the content.
void TestRtfReader::hostileInput() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument doc;
    LoadRichText(doc, rtf);
    // Never more than a character and a paragraph per byte read, nor more than the bounds.
    const qsizetype read = std::min(rtf.size(), kRtfMaxInput);
    // The +1 is the final paragraph mark that QTextDocument always counts; only bytes up to
    // kRtfMaxInput may add characters.
    QVERIFY(doc.characterCount() <= std::min(read, kRtfMaxCharacters) + 1);
    // The +1 allows for the block every document holds even when no paragraph mark was read.
    QVERIFY(doc.blockCount() <= std::min<qsizetype>(read, kRtfMaxParagraphs) + 1);
    // Rows with a non-null expected string are also compared exactly.
    if (!expected.isNull()) QCOMPARE(describe(doc), expected);
}

// A random mix of the tokens that matter most to the reader; only the size bound is checked, so
// any crash or runaway growth shows.
void TestRtfReader::shuffledTokens() {
    // Documents strung together from the pieces the reader cares about, in random order.
    static const char* const kTokens[] = {"{",
                                          "}",
                                          "\\b",
                                          "\\b0",
                                          "\\u-4",
                                          "\\u",
                                          "\\'",
                                          "\\'e9",
                                          "\\bin3",
                                          "\\*",
                                          "\\par",
                                          "\\line",
                                          "x",
                                          " ",
                                          "\\fs",
                                          "999999",
                                          "\\colortbl",
                                          ";",
                                          "\\cf2",
                                          "\\field",
                                          "\\fldinst",
                                          "\\fldrslt",
                                          "HYPERLINK \"http://a\"",
                                          "\\uc9",
                                          "\\pict",
                                          "\\",
                                          "\\-",
                                          "\\\\",
                                          "\\{",
                                          "\\\n",
                                          "\xff",
                                          "-"};
    // The fixed seed makes every run build the same 300 documents, so a failure can be repeated.
    QRandomGenerator random(20261212);
    for (int doc = 0; doc < 300; ++doc) {
        QByteArray rtf = "{\\rtf1 ";
        // Each document gets 0 to 399 tokens after the header and is never closed.
        const int n = int(random.bounded(400));
        for (int k = 0; k < n; ++k)
            rtf += kTokens[random.bounded(int(std::size(kTokens)))];
        QTextDocument d;
        LoadRichText(d, rtf);
        // On failure the offending document is printed, though a NUL-free view of it only, since
        // it is passed as a C string.
        QVERIFY2(d.characterCount() <= rtf.size() + 1, rtf.constData());
    }
}

void TestRtfReader::boundsCutTheRest_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("paragraphs");
    // The bound is converted once so it can be used in row arithmetic.
    const int chars = int(kRtfMaxCharacters);
    // Ten letters past the bound are cut, and so are the later \par and "y", leaving one full
    // paragraph.
    QTest::newRow("characters") << "{\\rtf1 " + repeated("x", chars + 10) + "\\par y}" << chars << 1;
    // kRtfMaxParagraphs paragraphs are kept: kRtfMaxParagraphs letters plus kRtfMaxParagraphs - 1
    // marks between them give 2·kRtfMaxParagraphs - 1 characters.
    QTest::newRow("paragraphs") << "{\\rtf1 " + repeated("x\\par ", kRtfMaxParagraphs + 10) + "}"
                                << 2 * kRtfMaxParagraphs - 1 << kRtfMaxParagraphs;
    // Plain input is bounded the same way as rich text.
    QTest::newRow("plain characters") << repeated("x", chars + 10) << chars << 1;
    // In plain text each newline is a paragraph mark, so the numbers match the rich text row.
    QTest::newRow("plain lines") << repeated("x\n", kRtfMaxParagraphs + 10) << 2 * kRtfMaxParagraphs - 1
                                 << kRtfMaxParagraphs;
    // Past 20 000 changes of format the text is kept in the last format.
    QTest::newRow("changes of format") << "{\\rtf1 " + repeated("\\b a \\b0 b ", 25000) + "}" << 100000 << 1;
}

// Checks that input beyond each bound is cut while everything before it is kept exactly.
void TestRtfReader::boundsCutTheRest() {
    QFETCH(QByteArray, rtf);
    QFETCH(int, characters);
    QFETCH(int, paragraphs);
    QTextDocument doc;
    LoadRichText(doc, rtf);
    // What fits is kept. Every paragraph mark counts as a character, the document's last one too.
    QCOMPARE(doc.characterCount(), characters + 1);
    // Exactly the expected number of blocks, not merely at most.
    QCOMPARE(doc.blockCount(), paragraphs);
    // Fragments of the first block are counted; each format change starts a new fragment, which is
    // what the "changes of format" row stresses.
    int fragments = 0;
    // Each of the 25 000 repeats yields "a " and "b ", 100 000 characters in all, made by 50 000
    // changes of format, so only the cap keeps the fragment count at or below 20 001.
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
        ++fragments;
    QVERIFY(fragments <= 20001);
}

// A second load into the same document must clear all earlier paragraphs and formats.
void TestRtfReader::replacesEarlierContent() {
    QTextDocument doc;
    LoadRichText(doc, "{\\rtf1 {\\b first}\\par second}");
    LoadRichText(doc, "{\\rtf1 third}");
    // Only "third" remains, with no bold and no second block left from the first load.
    QCOMPARE(describe(doc), QStringLiteral("third"));
}

// QTEST_MAIN builds a QApplication before running, which the QTextDocument work here may need.
QTEST_MAIN(TestRtfReader)
#include "tst_rtf_reader.moc"

#include "forms/RtfReader.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace korvel {

namespace {

constexpr int kMaxWordLength = 32;
constexpr int kMaxParamDigits = 10;
constexpr int kMaxColours = 256;
constexpr int kMaxHalfPoints = 2 * 144;
constexpr int kMaxUnicodeSkip = 16;
constexpr qsizetype kMaxLinkLength = 1024;
constexpr int kMaxRuns = 20000;
constexpr int kMaxWordLetters = 200;
constexpr QChar kBreakHere(0x200B); // zero width space

// 0x80..0x9F of Windows-1252; the other bytes are their Latin-1 characters.
constexpr char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QChar fromCp1252(uint8_t b) {
    return b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b);
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class Destination { Text, Skip, ColourTable, FieldInstruction };

// What a group carries; a closing brace brings back the state of the group around it.
struct State {
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0; // 0: the viewer's own size
    int colour = 0;     // index into the colour table; 0 is the automatic colour
    Qt::Alignment alignment = Qt::AlignLeft;
    int unicodeSkip = 1;
    QString link;
};

// Destinations the reader has no use for: their whole group is passed over.
bool skippedDestination(QByteArrayView word) {
    // clang-format off
    static constexpr const char* kSkipped[] = {
        "fonttbl", "stylesheet", "pict", "info", "header", "headerl", "headerr", "headerf", "footer",
        "footerl", "footerr", "footerf", "object", "listtable", "listoverridetable", "rsidtbl", "revtbl",
        "filetbl", "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore",
        "footnote", "annotation", "atnid", "atnauthor", "bkmkstart", "bkmkend", "nonshppict", "author",
        "title", "subject", "keywords", "comment", "doccomm", "operator", "company", "template", "objdata"};
    // clang-format on
    return std::any_of(std::begin(kSkipped), std::end(kSkipped),
                       [&](const char* w) { return word == QByteArrayView(w); });
}

// The address of a HYPERLINK field instruction, when it is a web or mail address: those are
// what the viewer hands to the desktop to open.
QString linkOf(const QString& instruction) {
    QString s = instruction.trimmed();
    if (!s.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) return {};
    s = s.mid(9).trimmed();
    QString target;
    const qsizetype open = s.indexOf(QLatin1Char('"'));
    if (open >= 0) {
        const qsizetype close = s.indexOf(QLatin1Char('"'), open + 1);
        target = s.mid(open + 1, close < 0 ? -1 : close - open - 1);
    } else {
        target = s.section(QLatin1Char(' '), 0, 0);
    }
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https" && scheme != u"mailto")) return {};
    return url.toString();
}

class Reader {
public:
    Reader(QTextDocument& document, QByteArrayView input)
        : input_(input.first(std::min(input.size(), kRtfMaxInput))), cursor_(&document) {
        colours_.push_back(QColor()); // index 0 until the table says otherwise
    }

    void run() {
        // One edit block: the cursor then skips laying out the paragraph after every insert,
        // which would make a long paragraph cost the square of its length.
        cursor_.beginEditBlock();
        while (pos_ < input_.size() && !full_) {
            const char c = input_[pos_];
            if (c == '{') {
                ++pos_;
                open();
            } else if (c == '}') {
                ++pos_;
                if (!close()) break; // the document's own group has ended
            } else if (c == '\\') {
                ++pos_;
                control();
            } else {
                ++pos_;
                if (c != '\r' && c != '\n') byte(static_cast<uint8_t>(c));
            }
        }
        finish();
        cursor_.endEditBlock();
    }

private:
    // --- groups ---
    void open() {
        ignorableIfStarred();
        unicodeSkipLeft_ = 0;
        if (overflow_ > 0 || stack_.size() >= std::size_t(kRtfMaxDepth)) {
            // Groups this deep are never meant to be read; count them so the braces still pair.
            ++overflow_;
            return;
        }
        stack_.push_back(state_);
    }

    bool close() {
        unicodeSkipLeft_ = 0;
        starred_ = false;
        if (overflow_ > 0) {
            --overflow_;
            return true;
        }
        if (state_.destination == Destination::ColourTable) finishColour(false);
        // The closing brace of the document's own group ends the document, in its last state.
        if (stack_.size() <= 1) return false;
        state_ = stack_.back();
        stack_.pop_back();
        formatDirty_ = true;
        return true;
    }

    // --- control words and symbols ---
    void control() {
        if (pos_ >= input_.size()) return;
        const char c = input_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            symbol(c);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < input_.size() && isLetter(input_[pos_]))
            ++pos_;
        // A word longer than any real one is read whole and then not understood.
        const QByteArrayView word =
            pos_ - start <= kMaxWordLength ? input_.sliced(start, pos_ - start) : QByteArrayView();
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (pos_ < input_.size() && input_[pos_] == '-' && pos_ + 1 < input_.size() &&
            isDigit(input_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < input_.size() && isDigit(input_[pos_])) {
            hasParam = true;
            if (digits++ < kMaxParamDigits) param = param * 10 + (input_[pos_] - '0');
            ++pos_;
        }
        if (negative) param = -param;
        if (pos_ < input_.size() && input_[pos_] == ' ') ++pos_;
        if (overflow_ > 0) {
            if (word == "bin") skipBinary(hasParam ? param : 0);
            return;
        }
        controlWord(word, hasParam, param);
    }

    void symbol(char c) {
        switch (c) {
        case '\'': {
            // Two hexadecimal digits name one byte of the document's character set.
            if (pos_ + 1 < input_.size()) {
                const int hi = hexValue(input_[pos_]);
                const int lo = hexValue(input_[pos_ + 1]);
                if (hi >= 0 && lo >= 0) {
                    pos_ += 2;
                    if (overflow_ == 0) byte(static_cast<uint8_t>(hi * 16 + lo));
                }
            }
            return;
        }
        case '*':
            starred_ = true;
            return;
        default:
            break;
        }
        if (overflow_ > 0) return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            byte(static_cast<uint8_t>(c));
            break;
        case '~':
            character(QChar(0x00A0));
            break;
        case '_':
            character(QChar(0x2011));
            break;
        case '\n':
        case '\r':
            paragraph();
            break;
        default:
            break; // optional hyphens and the like
        }
    }

    void controlWord(QByteArrayView word, bool hasParam, long long param) {
        if (starred_) {
            starred_ = false;
            // "\*" marks a destination to be passed over unless the reader knows it.
            if (word != "fldinst") {
                state_.destination = Destination::Skip;
                return;
            }
        }
        if (word == "bin") {
            skipBinary(hasParam ? param : 0);
            return;
        }
        if (word != "u" && unicodeSkipLeft_ > 0) unicodeSkipLeft_ = 0;
        if (state_.destination == Destination::Skip) return;
        if (skippedDestination(word)) {
            state_.destination = Destination::Skip;
            return;
        }
        if (state_.destination == Destination::ColourTable) {
            colourWord(word, param);
            return;
        }
        const bool on = !hasParam || param != 0;
        if (word == "par" || word == "sect" || word == "page")
            paragraph();
        else if (word == "line")
            character(QChar(QChar::LineSeparator));
        else if (word == "tab")
            character(QLatin1Char('\t'));
        else if (word == "b")
            setFormat(state_.bold, on);
        else if (word == "i")
            setFormat(state_.italic, on);
        else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash" ||
                 word == "ulth")
            setFormat(state_.underline, on);
        else if (word == "ulnone")
            setFormat(state_.underline, false);
        else if (word == "fs")
            setSize(hasParam ? param : 24);
        else if (word == "cf")
            setColour(param);
        else if (word == "plain")
            plain();
        else if (word == "pard")
            state_.alignment = Qt::AlignLeft;
        else if (word == "ql")
            state_.alignment = Qt::AlignLeft;
        else if (word == "qr")
            state_.alignment = Qt::AlignRight;
        else if (word == "qc")
            state_.alignment = Qt::AlignHCenter;
        else if (word == "qj")
            state_.alignment = Qt::AlignJustify;
        else if (word == "u")
            unicode(hasParam, param);
        else if (word == "uc")
            state_.unicodeSkip = int(std::clamp(param, 0LL, (long long)kMaxUnicodeSkip));
        else if (word == "colortbl")
            startColourTable();
        else if (word == "field")
            instruction_.clear();
        else if (word == "fldinst")
            state_.destination = Destination::FieldInstruction;
        else if (word == "fldrslt")
            setLink(linkOf(instruction_));
        else if (word == "emdash")
            character(QChar(0x2014));
        else if (word == "endash")
            character(QChar(0x2013));
        else if (word == "bullet")
            character(QChar(0x2022));
        else if (word == "lquote")
            character(QChar(0x2018));
        else if (word == "rquote")
            character(QChar(0x2019));
        else if (word == "ldblquote")
            character(QChar(0x201C));
        else if (word == "rdblquote")
            character(QChar(0x201D));
        // Any other word changes nothing the viewer shows.
    }

    void skipBinary(long long n) {
        if (n > 0) pos_ += std::min<qsizetype>(qsizetype(n), input_.size() - pos_);
    }

    void ignorableIfStarred() {
        if (!starred_) return;
        starred_ = false;
        if (overflow_ == 0) state_.destination = Destination::Skip;
    }

    // --- character formats ---
    void setFormat(bool& member, bool value) {
        member = value;
        formatDirty_ = true;
    }
    void setSize(long long halfPoints) {
        state_.halfPoints = halfPoints <= 0 ? 0 : int(std::min<long long>(halfPoints, kMaxHalfPoints));
        formatDirty_ = true;
    }
    void setColour(long long index) {
        state_.colour = index < 0 || index >= kMaxColours ? 0 : int(index);
        formatDirty_ = true;
    }
    void setLink(const QString& link) {
        state_.link = link;
        formatDirty_ = true;
    }
    void plain() {
        state_.bold = state_.italic = state_.underline = false;
        state_.halfPoints = 0;
        state_.colour = 0;
        formatDirty_ = true;
    }

    QTextCharFormat currentFormat() const {
        QTextCharFormat f;
        if (state_.bold) f.setFontWeight(QFont::Bold);
        if (state_.italic) f.setFontItalic(true);
        if (state_.underline) f.setFontUnderline(true);
        if (state_.halfPoints > 0) f.setFontPointSize(state_.halfPoints / 2.0);
        if (state_.colour > 0 && std::size_t(state_.colour) < colours_.size() &&
            colours_[state_.colour].isValid())
            f.setForeground(colours_[state_.colour]);
        if (!state_.link.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(state_.link);
        }
        return f;
    }

    // --- the colour table ---
    void startColourTable() {
        state_.destination = Destination::ColourTable;
        colours_.clear();
        pendingColour_ = {};
    }
    void colourWord(QByteArrayView word, long long value) {
        const int v = int(std::clamp(value, 0LL, 255LL));
        if (word == "red")
            pendingColour_.red = v;
        else if (word == "green")
            pendingColour_.green = v;
        else if (word == "blue")
            pendingColour_.blue = v;
        else
            return;
        pendingColour_.given = true;
    }
    // An entry ends at its semicolon; one without any component is the automatic colour.
    void finishColour(bool atSemicolon) {
        if (!atSemicolon && !pendingColour_.given) return;
        if (colours_.size() < std::size_t(kMaxColours))
            colours_.push_back(pendingColour_.given
                                   ? QColor(pendingColour_.red, pendingColour_.green, pendingColour_.blue)
                                   : QColor());
        pendingColour_ = {};
        formatDirty_ = true;
    }

    // --- text ---
    void byte(uint8_t b) {
        if (overflow_ > 0) return;
        ignorableIfStarred();
        if (unicodeSkipLeft_ > 0) {
            // The fallback of a Unicode character for readers that do not know \u.
            --unicodeSkipLeft_;
            return;
        }
        if (state_.destination == Destination::ColourTable) {
            if (b == ';') finishColour(true);
            return;
        }
        character(fromCp1252(b));
    }

    void unicode(bool hasParam, long long value) {
        unicodeSkipLeft_ = state_.unicodeSkip;
        if (!hasParam) return;
        if (value < 0) value += 65536; // written as a signed 16-bit number
        if (value <= 0 || value > 0xFFFF) return;
        character(QChar(char16_t(value)));
    }

    void character(QChar c) {
        switch (state_.destination) {
        case Destination::Text:
            if (full_ || ++characters_ > kRtfMaxCharacters) {
                full_ = true;
                return;
            }
            // Past so many changes of format the text goes on in the last one: each run is a
            // piece of the document, and they are not free.
            if (formatDirty_ && runs_ < kMaxRuns) {
                const QTextCharFormat f = currentFormat();
                if (f != runFormat_) {
                    flush();
                    runFormat_ = f;
                    ++runs_;
                }
                formatDirty_ = false;
            }
            // Laying out a line costs the square of the longest word on it: a word longer than
            // any real one gets a place where the line may break.
            if (c == u' ' || c == u'\t' || c == QChar(QChar::LineSeparator)) {
                wordLength_ = 0;
            } else if (++wordLength_ > kMaxWordLetters) {
                if (++characters_ > kRtfMaxCharacters) {
                    full_ = true;
                    return;
                }
                run_.append(kBreakHere);
                wordLength_ = 1;
            }
            run_.append(c);
            break;
        case Destination::FieldInstruction:
            if (instruction_.size() < kMaxLinkLength + 32) instruction_.append(c);
            break;
        case Destination::ColourTable:
        case Destination::Skip:
            break;
        }
    }

    void paragraph() {
        if (state_.destination != Destination::Text || full_) return;
        if (++paragraphs_ >= kRtfMaxParagraphs) {
            full_ = true;
            return;
        }
        flush();
        setAlignment();
        cursor_.insertBlock(QTextBlockFormat(), runFormat_);
        wordLength_ = 0;
    }

    void setAlignment() {
        QTextBlockFormat f = cursor_.blockFormat();
        if (f.alignment() != state_.alignment) {
            f.setAlignment(state_.alignment);
            cursor_.setBlockFormat(f);
        }
    }

    void flush() {
        if (run_.isEmpty()) return;
        // Halves of a pair that never met would make the document's text invalid.
        for (qsizetype k = 0; k < run_.size(); ++k) {
            const QChar c = run_[k];
            if (c.isHighSurrogate() && k + 1 < run_.size() && run_[k + 1].isLowSurrogate()) {
                ++k;
                continue;
            }
            if (c.isSurrogate()) run_[k] = QChar::ReplacementCharacter;
        }
        cursor_.insertText(run_, runFormat_);
        run_.clear();
    }

    void finish() {
        flush();
        setAlignment();
    }

    struct PendingColour {
        int red = 0, green = 0, blue = 0;
        bool given = false;
    };

    QByteArrayView input_;
    qsizetype pos_ = 0;
    QTextCursor cursor_;
    State state_;
    std::vector<State> stack_;
    int overflow_ = 0;
    bool starred_ = false;
    int unicodeSkipLeft_ = 0;
    std::vector<QColor> colours_;
    PendingColour pendingColour_;
    QString instruction_;
    QString run_;
    QTextCharFormat runFormat_;
    bool formatDirty_ = true;
    int runs_ = 0;
    int wordLength_ = 0;
    qsizetype characters_ = 0;
    int paragraphs_ = 0;
    // The document holds all it may: the rest is not read.
    bool full_ = false;
};

QString plainText(QByteArrayView bytes) {
    QString text;
    text.reserve(std::min(bytes.size(), kRtfMaxCharacters));
    int lines = 1;
    int word = 0;
    for (const char c : bytes) {
        if (text.size() >= kRtfMaxCharacters || (c == '\n' && ++lines > kRtfMaxParagraphs)) break;
        if (c == ' ' || c == '\t' || c == '\n') {
            word = 0;
        } else if (++word > kMaxWordLetters) {
            text.append(kBreakHere);
            word = 1;
            if (text.size() >= kRtfMaxCharacters) break;
        }
        text.append(fromCp1252(static_cast<uint8_t>(c)));
    }
    return text;
}

} // namespace

void LoadRichText(QTextDocument& document, QByteArrayView bytes) {
    // A viewer's text is never undone; a history of every insert would only cost memory.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    if (!bytes.startsWith("{\\rtf"))
        document.setPlainText(plainText(bytes));
    else
        Reader(document, bytes).run();
    document.setUndoRedoEnabled(undo);
}

} // namespace korvel

/*
 * Colours the editor's text line by line with a small hand-written scanner. highlightBlock() first
 * finishes a comment left open by the line before, then walks from left to right, and the order of
 * its tests decides what wins: web address, block comment, line comment, quoted text, symbol,
 * word. Words are looked up in fixed sets. The block state carries an open comment to the next
 * line, and Qt highlights the following line again when that state changes, so opening a comment
 * recolours the lines below it.
 */
#include "messagehighlighter.h"

#include "platform/colour.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

const QSet<QString> &standardKeywords()
{
    // Built at the first call and then kept, as highlighting asks for it at nearly every word. The
    // entries must be lower case, because highlightWord() looks words up in lower case.
    static const QSet<QString> words = [] {
        const QString list = QStringLiteral(
            "&lt abrev acronym address applet area au author b banner base basefont bgsound "
            "big blink blocquote body bq br caption center cite code col colgroup comment "
            "credit dd del dfn dir div dl doctype dt em embed fig fn font form frame frameset "
            "h1 h2 h3 h4 h5 h6 head hr html i iframe img input ins isindex kbd lang lh li link "
            "listing map marquee math menu meta multicol nobr noframes note ol overlay p param "
            "person plaintext pre public q range samp script select small spacer spot strike "
            "strong sub sup tab tbody textarea textflow tfoot th thead title tt u ul var wbr "
            "xmp");
        const QStringList split = list.split(QLatin1Char(' '));
        return QSet<QString>(split.cbegin(), split.cend());
    }();
    return words;
}

const QSet<QString> &tableKeywords()
{
    static const QSet<QString> words { QStringLiteral("border"),
                                       QStringLiteral("bordercolor"),
                                       QStringLiteral("bordercolordark"),
                                       QStringLiteral("bordercolorlight"),
                                       QStringLiteral("id"),
                                       QStringLiteral("style"),
                                       QStringLiteral("table"),
                                       QStringLiteral("td"),
                                       QStringLiteral("tr"),
                                       QStringLiteral("width") };
    return words;
}

const QSet<QString> &linkKeywords()
{
    static const QSet<QString> words { QStringLiteral("a"), QStringLiteral("href") };
    return words;
}

bool isSymbol(QChar c)
{
    // The quote marks are missing here because highlightBlock() treats them itself: a pair is
    // coloured as quoted text, a single one not at all.
    return QStringView(u" ,;:.()[]=-*/^%<>#").contains(c);
}

// Letters, digits, "_" and the "&" of "&lt" make up words.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('&');
}

bool isNumber(QStringView word)
{
    // True for an empty word as well, but the caller passes at least one character. "12px" is no
    // number; "1.5" arrives as two words, since the dot is a symbol.
    return std::all_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

struct Span
{
    qsizetype start;
    qsizetype length;
};

QList<Span> webAddresses(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\b(?:(?:https?|ftp)://|www\\.|mailto:)"
                       "[^\\s<>\"'()\\[\\]{}]*[^\\s<>\"'()\\[\\]{}.,;:!?]"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Span> spans;
    // The matches come from left to right without overlapping, which the single forward iterator
    // in highlightBlock() relies on.
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        spans.append({ match.capturedStart(), match.capturedLength() });
    }
    return spans;
}

QTextCharFormat coloured(Colour colour)
{
    QTextCharFormat format;
    format.setForeground(toQColor(colour));
    return format;
}

} // namespace

MessageHighlighter::MessageHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
    , m_keyword(coloured(clNavy))
    , m_tableKeyword(coloured(clOlive))
    , m_linkKeyword(coloured(clRed))
    , m_singleQuoted(coloured(clBackground))
    , m_doubleQuoted(coloured(clBlue))
    , m_symbol(coloured(clTeal))
    , m_comment(coloured(clSilver))
    , m_number(coloured(clBlack))
    , m_webAddress(coloured(clBlue))
{
    m_comment.setFontItalic(true);
    m_webAddress.setFontUnderline(true);
}

void MessageHighlighter::highlightBlock(const QString &text)
{
    static const QString commentOpen = QStringLiteral("<!--");
    static const QString commentClose = QStringLiteral("-->");
    static const QString lineComment = QStringLiteral("//");

    // Web addresses are whole tokens, so that the "//" in them starts no comment; they are
    // coloured last, over whatever surrounds them.
    const QList<Span> addresses = webAddresses(text);
    auto nextAddress = addresses.cbegin();

    // A long line is still read through, so that a comment it opens or closes is followed.
    m_colourLine = text.size() <= MaxColouredLineLength;
    // The state is set afresh on each run, otherwise a line whose comment was deleted would keep
    // InComment. The first line has no predecessor and reads -1, which counts as being outside a
    // comment.
    setCurrentBlockState(Normal);
    qsizetype i = 0;
    if (previousBlockState() == InComment) {
        const qsizetype close = text.indexOf(commentClose);
        // In "ab --> x" the mark is found at 3, so six characters are coloured and scanning goes
        // on at 6. Without a mark the whole line is comment and the loop below does not run.
        i = close < 0 ? text.size() : close + commentClose.size();
        colour(0, i, m_comment);
        if (close < 0)
            setCurrentBlockState(InComment);
    }

    while (i < text.size()) {
        // Drops the addresses that began inside a comment or quoted text already passed, so that
        // nextAddress never lies behind i.
        while (nextAddress != addresses.cend() && nextAddress->start < i)
            ++nextAddress;
        if (nextAddress != addresses.cend() && nextAddress->start == i) {
            i += nextAddress->length;
            continue;
        }
        if (QStringView(text).mid(i).startsWith(commentOpen)) {
            // The search starts behind the opening mark, so the dashes of "<!-->" do not close the
            // comment they open.
            const qsizetype close = text.indexOf(commentClose, i + commentOpen.size());
            const qsizetype end = close < 0 ? text.size() : close + commentClose.size();
            colour(i, end - i, m_comment);
            if (close < 0)
                setCurrentBlockState(InComment);
            i = end;
            continue;
        }
        if (QStringView(text).mid(i).startsWith(lineComment)) {
            colour(i, text.size() - i, m_comment);
            break;
        }
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text has to end on its own line, with the same mark. A mark without a partner
            // falls through the tests below and stays uncoloured, so an apostrophe does not colour
            // the rest of the line.
            const qsizetype close = text.indexOf(c, i + 1);
            if (close >= 0) {
                colour(i, close + 1 - i, c == QLatin1Char('"') ? m_doubleQuoted : m_singleQuoted);
                i = close + 1;
                continue;
            }
        }
        if (isSymbol(c)) {
            colour(i, 1, m_symbol);
            ++i;
            continue;
        }
        if (isWordCharacter(c)) {
            const qsizetype wordEnd
                = nextAddress == addresses.cend() ? text.size() : nextAddress->start;
            qsizetype j = i + 1;
            while (j < wordEnd && isWordCharacter(text.at(j)))
                ++j;
            highlightWord(i, QStringView(text).mid(i, j - i));
            i = j;
            continue;
        }
        ++i;
    }

    // This also reaches the addresses inside comments and quoted text, which the scan passed over;
    // their format replaces the one set there.
    for (const Span &address : addresses)
        colour(address.start, address.length, m_webAddress);
}

void MessageHighlighter::colour(qsizetype start, qsizetype length, const QTextCharFormat &format)
{
    // The scan runs the same way for a line that is too long; only its colours are dropped here.
    // The casts lose nothing, because a coloured line has at most MaxColouredLineLength
    // characters.
    if (m_colourLine)
        setFormat(int(start), int(length), format);
}

void MessageHighlighter::highlightWord(qsizetype start, QStringView word)
{
    const QString lower = word.toString().toLower();
    const QTextCharFormat *format = nullptr;
    if (isNumber(word))
        format = &m_number;
    else if (standardKeywords().contains(lower))
        format = &m_keyword;
    else if (tableKeywords().contains(lower))
        format = &m_tableKeyword;
    else if (linkKeywords().contains(lower))
        format = &m_linkKeyword;
    // A word found in no list keeps the editor's normal text colour.
    if (format)
        colour(start, word.size(), *format);
}

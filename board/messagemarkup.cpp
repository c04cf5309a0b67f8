#include "board/messagemarkup.h"

#include <QList>
#include <QRegularExpression>
#include <QStringView>
#include <optional>

namespace {

// Longer than any tag the editor writes; a "<" that opens nothing shorter is taken as text, which
// also keeps the scan linear on text full of stray "<".
constexpr qsizetype MaxTagLength = 512;
// Deeper nesting than this gains nothing on a board; further opening tags are dropped.
constexpr qsizetype MaxDepth = 64;
// &#x10FFFF; is the longest entity that is recognised.
constexpr qsizetype MaxEntityLength = 10;

enum class Element { Bold, Italic, Underline, Font, Paragraph, List, ListItem };

bool isBlock(Element element)
{
    return element == Element::Paragraph || element == Element::List
        || element == Element::ListItem;
}

QString closingHtml(Element element)
{
    switch (element) {
    case Element::Bold:
        return QStringLiteral("</b>");
    case Element::Italic:
        return QStringLiteral("</i>");
    case Element::Underline:
        return QStringLiteral("</u>");
    case Element::Font:
        return QStringLiteral("</span>");
    case Element::Paragraph:
        return QStringLiteral("</p>");
    case Element::List:
        return QStringLiteral("</ul>");
    case Element::ListItem:
        return QStringLiteral("</li>");
    }
    return {};
}

std::optional<Element> elementNamed(const QString &name)
{
    if (name == u"b")
        return Element::Bold;
    if (name == u"i")
        return Element::Italic;
    if (name == u"u")
        return Element::Underline;
    if (name == u"font")
        return Element::Font;
    if (name == u"p")
        return Element::Paragraph;
    if (name == u"ul")
        return Element::List;
    if (name == u"li")
        return Element::ListItem;
    return std::nullopt;
}

struct Attribute
{
    QString name; // lower case
    QString value;
};

struct Tag
{
    QString name; // lower case; empty for declarations, comments and processing instructions
    bool closing = false;
    QList<Attribute> attributes;
    qsizetype end = 0; // position just after the closing ">"
};

bool isTagSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

// Reads the tag that starts with the "<" at from; nothing when that "<" opens no tag.
std::optional<Tag> readTag(const QString &in, qsizetype from)
{
    const qsizetype limit = qMin(in.size(), from + MaxTagLength);
    qsizetype at = from + 1;
    Tag tag;
    if (at < limit && (in[at] == u'!' || in[at] == u'?')) {
        // A comment, a declaration or a processing instruction: dropped whole.
        const bool comment = QStringView(in).mid(at).startsWith(u"!--");
        const qsizetype end
            = comment ? in.indexOf(QStringLiteral("-->"), at + 3) : in.indexOf(u'>', at);
        if (end < 0 || end >= limit)
            return std::nullopt;
        tag.end = end + (comment ? 3 : 1);
        return tag;
    }
    if (at < limit && in[at] == u'/') {
        tag.closing = true;
        ++at;
    }
    if (at >= limit || !in[at].isLetter())
        return std::nullopt;
    const qsizetype nameStart = at;
    while (at < limit && isNameChar(in[at]))
        ++at;
    tag.name = in.mid(nameStart, at - nameStart).toLower();
    while (at < limit) {
        while (at < limit && (isTagSpace(in[at]) || in[at] == u'/'))
            ++at;
        if (at >= limit)
            break;
        if (in[at] == u'>') {
            tag.end = at + 1;
            return tag;
        }
        const qsizetype attrStart = at;
        while (at < limit && !isTagSpace(in[at]) && in[at] != u'=' && in[at] != u'>')
            ++at;
        Attribute attribute { in.mid(attrStart, at - attrStart).toLower(), {} };
        while (at < limit && isTagSpace(in[at]))
            ++at;
        if (at < limit && in[at] == u'=') {
            ++at;
            while (at < limit && isTagSpace(in[at]))
                ++at;
            if (at < limit && (in[at] == u'"' || in[at] == u'\'')) {
                const QChar quote = in[at];
                const qsizetype close = in.indexOf(quote, at + 1);
                if (close < 0 || close >= limit)
                    return std::nullopt;
                attribute.value = in.mid(at + 1, close - at - 1);
                at = close + 1;
            } else {
                const qsizetype valueStart = at;
                while (at < limit && !isTagSpace(in[at]) && in[at] != u'>')
                    ++at;
                attribute.value = in.mid(valueStart, at - valueStart);
            }
        }
        tag.attributes.append(attribute);
    }
    return std::nullopt;
}

QString attributeValue(const Tag &tag, QStringView name)
{
    for (const Attribute &attribute : tag.attributes) {
        if (attribute.name == name)
            return attribute.value.trimmed();
    }
    return {};
}

// "#RRGGBB" in lower case, or nothing when the value is not exactly that form.
std::optional<QString> htmlColour(const QString &value)
{
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!form.match(value).hasMatch())
        return std::nullopt;
    return value.toLower();
}

std::optional<QString> paragraphAlign(const QString &value)
{
    const QString align = value.toLower();
    if (align == u"left" || align == u"center" || align == u"right")
        return align;
    return std::nullopt;
}

// The character that an entity at from stands for, with the entity's length; nothing when the
// "&" does not start an entity that is recognised.
std::optional<std::pair<char32_t, qsizetype>> readEntity(const QString &in, qsizetype from)
{
    const qsizetype semicolon = in.indexOf(u';', from + 1);
    if (semicolon < 0 || semicolon - from > MaxEntityLength)
        return std::nullopt;
    const QStringView body = QStringView(in).mid(from + 1, semicolon - from - 1);
    const qsizetype length = semicolon - from + 1;
    static const std::pair<QStringView, char32_t> named[] = {
        { u"amp", U'&' },  { u"lt", U'<' },    { u"gt", U'>' },
        { u"quot", U'"' }, { u"apos", U'\'' }, { u"nbsp", U'\u00A0' },
    };
    for (const auto &[name, character] : named) {
        if (body == name)
            return std::pair { character, length };
    }
    if (body.size() < 2 || body[0] != u'#')
        return std::nullopt;
    bool ok = false;
    const bool hex = body[1] == u'x' || body[1] == u'X';
    const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
    const bool usable = ok && code >= 0x20 && code <= 0x10FFFF
        && !(code >= 0xD800 && code <= 0xDFFF) && !(code >= 0x7F && code < 0xA0);
    if (!usable)
        return std::nullopt;
    return std::pair { char32_t(code), length };
}

class Translator
{
public:
    QString translate(const QString &in);

private:
    void tag(const Tag &tag);
    void open(Element element, const QString &html);
    void openParagraph(const Tag &tag);
    void openList();
    void openListItem();
    void closeThrough(qsizetype index);
    void closeInnermost(Element element);
    void closeBlocksOf(Element element);
    qsizetype innermost(Element element) const;
    qsizetype innermostBlock() const;

    void appendText(QStringView text);
    void appendCharacter(char32_t character);
    void lineBreak();
    void breakTag();
    void flushBreaks(bool beforeBoundary = false);
    void blockBoundary();

    QString m_out;
    QList<Element> m_open;
    // Line breaks of the text not yet written.
    int m_pendingBreaks = 0;
    // True while nothing but blanks and inline tags follow the last block boundary.
    bool m_lineEnded = false;
    // True from a <BR> until the next visible character: a line end of the text met meanwhile
    // is the one that the <BR> has already made.
    bool m_lineEndTyped = false;
};

QString Translator::translate(const QString &in)
{
    m_out.reserve(in.size() + in.size() / 4);
    qsizetype at = 0;
    qsizetype textStart = 0;
    while (at < in.size()) {
        const QChar c = in[at];
        std::optional<Tag> parsed;
        std::optional<std::pair<char32_t, qsizetype>> entity;
        if (c == u'<' && (parsed = readTag(in, at))) {
            appendText(QStringView(in).mid(textStart, at - textStart));
            tag(*parsed);
            at = parsed->end;
            textStart = at;
        } else if (c == u'&' && (entity = readEntity(in, at))) {
            appendText(QStringView(in).mid(textStart, at - textStart));
            appendCharacter(entity->first);
            at += entity->second;
            textStart = at;
        } else {
            ++at;
        }
    }
    appendText(QStringView(in).mid(textStart));
    // The end of the text ends the line too, so the final line end adds no empty line.
    blockBoundary();
    closeThrough(0);
    return m_out;
}

void Translator::tag(const Tag &tag)
{
    // Browsers read </br> as <br> too.
    if (tag.name == u"br") {
        breakTag();
        return;
    }
    const std::optional<Element> element = elementNamed(tag.name);
    if (!element)
        return;
    if (tag.closing) {
        closeInnermost(*element);
        return;
    }
    if (m_open.size() >= MaxDepth)
        return;
    switch (*element) {
    case Element::Bold:
        open(*element, QStringLiteral("<b>"));
        break;
    case Element::Italic:
        open(*element, QStringLiteral("<i>"));
        break;
    case Element::Underline:
        open(*element, QStringLiteral("<u>"));
        break;
    case Element::Font: {
        // Rich text ignores the bgcolor attribute, so both colours become a style.
        QString style;
        if (const auto colour = htmlColour(attributeValue(tag, u"color")))
            style += QStringLiteral("color:%1;").arg(*colour);
        if (const auto colour = htmlColour(attributeValue(tag, u"bgcolor")))
            style += QStringLiteral("background-color:%1;").arg(*colour);
        open(*element,
             style.isEmpty() ? QStringLiteral("<span>")
                             : QStringLiteral("<span style=\"%1\">").arg(style));
        break;
    }
    case Element::Paragraph:
        openParagraph(tag);
        break;
    case Element::List:
        openList();
        break;
    case Element::ListItem:
        openListItem();
        break;
    }
}

void Translator::open(Element element, const QString &html)
{
    if (isBlock(element))
        blockBoundary();
    else
        flushBreaks();
    m_out += html;
    m_open.append(element);
}

void Translator::openParagraph(const Tag &tag)
{
    // Paragraphs do not nest: a new one ends the one that is open.
    closeBlocksOf(Element::Paragraph);
    const std::optional<QString> align = paragraphAlign(attributeValue(tag, u"align"));
    open(Element::Paragraph,
         align ? QStringLiteral("<p align=\"%1\">").arg(*align) : QStringLiteral("<p>"));
}

void Translator::openList()
{
    closeBlocksOf(Element::Paragraph);
    open(Element::List, QStringLiteral("<ul>"));
}

void Translator::openListItem()
{
    // An item belongs to the innermost list and ends the item open in it; outside a list the
    // tag is dropped.
    const qsizetype list = innermost(Element::List);
    if (list < 0)
        return;
    closeThrough(list + 1);
    open(Element::ListItem, QStringLiteral("<li>"));
}

// Ends an open element of the given block kind when it is the innermost block.
void Translator::closeBlocksOf(Element element)
{
    const qsizetype block = innermostBlock();
    if (block >= 0 && m_open[block] == element)
        closeThrough(block);
}

void Translator::closeInnermost(Element element)
{
    const qsizetype index = innermost(element);
    if (index >= 0)
        closeThrough(index);
}

// Closes the open elements from the innermost one down to the one at index.
void Translator::closeThrough(qsizetype index)
{
    while (m_open.size() > index) {
        const Element element = m_open.takeLast();
        if (isBlock(element))
            blockBoundary();
        else
            flushBreaks();
        m_out += closingHtml(element);
    }
}

qsizetype Translator::innermost(Element element) const
{
    return m_open.lastIndexOf(element);
}

qsizetype Translator::innermostBlock() const
{
    for (qsizetype index = m_open.size() - 1; index >= 0; --index) {
        if (isBlock(m_open[index]))
            return index;
    }
    return -1;
}

void Translator::appendText(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar c = text[at];
        if (c == u'\r' || c == u'\n') {
            // CR LF, a lone CR and a lone LF each make one line break.
            if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
                ++at;
            if (m_lineEndTyped)
                m_lineEndTyped = false;
            else
                lineBreak();
        } else if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            appendCharacter(QChar::surrogateToUcs4(c, text[at + 1]));
            ++at;
        } else {
            appendCharacter(c.unicode());
        }
        ++at;
    }
}

void Translator::appendCharacter(char32_t character)
{
    if (character == U'\t' || character == U' ') {
        m_out += u' ';
        return;
    }
    // Other control characters and lone surrogates have no place on the board.
    if (character < 0x20 || (character >= 0x7F && character < 0xA0)
        || (character >= 0xD800 && character <= 0xDFFF))
        return;
    flushBreaks();
    m_lineEnded = false;
    m_lineEndTyped = false;
    switch (character) {
    case U'&':
        m_out += QStringLiteral("&amp;");
        break;
    case U'<':
        m_out += QStringLiteral("&lt;");
        break;
    case U'>':
        m_out += QStringLiteral("&gt;");
        break;
    case U'"':
        m_out += QStringLiteral("&quot;");
        break;
    default:
        m_out += QString::fromUcs4(&character, 1);
    }
}

void Translator::lineBreak()
{
    ++m_pendingBreaks;
}

// A <BR> is a line break. Whoever types <BR> writes HTML, where a line end is only a blank: the
// line end that follows it, with nothing visible between, makes no second break.
void Translator::breakTag()
{
    lineBreak();
    m_lineEndTyped = true;
}

// Writes the line breaks of the text met since the last content. A paragraph or list boundary
// ends the line by itself, so a run of breaks next to one, before or after it, writes one break
// fewer: "</P>" CR LF "<P>" shows no empty line, and an empty line between them shows one.
void Translator::flushBreaks(bool beforeBoundary)
{
    int breaks = m_pendingBreaks;
    m_pendingBreaks = 0;
    if (breaks > 0 && (m_lineEnded || beforeBoundary))
        --breaks;
    for (; breaks > 0; --breaks)
        m_out += QStringLiteral("<br />");
}

void Translator::blockBoundary()
{
    flushBreaks(true);
    m_lineEnded = true;
}

} // namespace

QString messageToRichText(const QString &msgs)
{
    return Translator().translate(msgs);
}

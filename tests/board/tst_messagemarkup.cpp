/*
 * Checks messageToRichText(), which translates the markup of a message into the small set of HTML
 * that is then given to a QTextDocument. A table of cases pins the exact output for tags,
 * attributes, entities, broken markup and line breaks. Further tests load the output into a
 * document and look at formats, blocks, lists and requested resources. The last ones feed deep,
 * random and very long input, where no exact output is written down, and rely on wellFormed() to
 * check the tags and their nesting.
 */
#include "board/messagemarkup.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

// Every tag that the translation may write.
const QRegularExpression &allowedTag()
{
    // The pattern is anchored at both ends, so one extra attribute, an upper-case letter or a
    // different spacing makes a tag fail. In a style the text colour has to come before the
    // background colour, each as six lower-case hexadecimal digits.
    static const QRegularExpression tag(QStringLiteral(
        "^<(?:/?(?:b|i|u|ul|li|span)|br /|/p|p(?: align=\"(?:left|center|right)\")?"
        "|span style=\"(?:color:#[0-9a-f]{6};)?(?:background-color:#[0-9a-f]{6};)?\")>$"));
    return tag;
}

// Checks that the rich text holds only allowed tags, properly nested, and no raw "<" or "&"
// outside tags and entities.
bool wellFormed(const QString &html, QString *why)
{
    // Whole tags and entities are tried before the single characters, so a lone "<", ">" or "&"
    // matches only where it is part of neither. A raw "<" with a ">" somewhere after it is
    // captured as a tag and then fails allowedTag().
    static const QRegularExpression token(QStringLiteral("<[^>]*>|&[a-z]+;|&#[0-9]+;|[<>&]"));
    QStringList open;
    for (const QRegularExpressionMatch &match : token.globalMatch(html)) {
        const QString text = match.captured();
        if (text == u"<" || text == u">" || text == u"&") {
            *why = QStringLiteral("raw %1 at %2").arg(text).arg(match.capturedStart());
            return false;
        }
        // What is left here without a leading "<" is a complete entity, which has no part in the
        // nesting.
        if (!text.startsWith(u'<'))
            continue;
        if (!allowedTag().match(text).hasMatch()) {
            *why = QStringLiteral("tag %1").arg(text);
            return false;
        }
        // A break has no closing tag, so it must not go on the stack of open elements.
        if (text == u"<br />")
            continue;
        // Reduces a tag to its bare name: "<span style=...>" is cut at the first blank to "span",
        // and "</b>" loses its first two characters and the ">" to become "b".
        const QString name
            = text.mid(text.startsWith(u"</") ? 2 : 1).section(u' ', 0, 0).remove(u'>');
        if (text.startsWith(u"</")) {
            // The emptiness test has to come first, because takeLast() needs a non-empty list. The
            // innermost open element must be the one being closed, so "<b><i></b>" fails at
            // "</b>".
            if (open.isEmpty() || open.takeLast() != name) {
                *why = QStringLiteral("unbalanced %1").arg(text);
                return false;
            }
        } else {
            open.append(name);
        }
    }
    if (!open.isEmpty()) {
        *why = QStringLiteral("left open: %1").arg(open.join(u' '));
        return false;
    }
    return true;
}

// Finds the first occurrence of the word, ignoring case, and returns the format of its last
// character, since the cursor found stands at the end of the match. A word that is absent gives a
// default format, which is neither bold, italic nor underlined.
QTextCharFormat formatOf(const QTextDocument &document, const QString &word)
{
    QTextCursor cursor = document.find(word);
    return cursor.isNull() ? QTextCharFormat() : cursor.charFormat();
}

} // namespace

class TestMessageMarkup : public QObject
{
    Q_OBJECT

private slots:
    void translation_data();
    void translation();
    void renderedFormats();
    void listInDocument();
    void lineBreaksInDocument();
    void nothingLoaded();
    void deepNesting();
    void onlyAllowedMarkupGetsThrough();
    void hugeInput();
};

void TestMessageMarkup::translation_data()
{
    QTest::addColumn<QString>("msgs");
    QTest::addColumn<QString>("expected");

    // The tags of the editor.
    QTest::newRow("plain text") << QStringLiteral("Dobro došli") << QStringLiteral("Dobro došli");
    QTest::newRow("bold") << QStringLiteral("<b>x</b>") << QStringLiteral("<b>x</b>");
    QTest::newRow("italic") << QStringLiteral("<i>x</i>") << QStringLiteral("<i>x</i>");
    QTest::newRow("underline") << QStringLiteral("<u>x</u>") << QStringLiteral("<u>x</u>");
    QTest::newRow("upper-case tags")
        << QStringLiteral("<B>x</B><I>y</i>") << QStringLiteral("<b>x</b><i>y</i>");
    QTest::newRow("left") << QStringLiteral("<P align=\"left\">x</P>")
                          << QStringLiteral("<p align=\"left\">x</p>");
    QTest::newRow("center") << QStringLiteral("<P align=\"center\">x</P>")
                            << QStringLiteral("<p align=\"center\">x</p>");
    QTest::newRow("right") << QStringLiteral("<P align=\"right\">x</P>")
                           << QStringLiteral("<p align=\"right\">x</p>");
    QTest::newRow("align in capitals, single quotes")
        << QStringLiteral("<p ALIGN='RIGHT'>x</p>") << QStringLiteral("<p align=\"right\">x</p>");
    QTest::newRow("align without quotes")
        << QStringLiteral("<P align=center>x</P>") << QStringLiteral("<p align=\"center\">x</p>");
    QTest::newRow("bullets") << QStringLiteral("<UL><LI>List item</UL>")
                             << QStringLiteral("<ul><li>List item</li></ul>");
    // A new <LI> closes the item before it, and </UL> closes the last one, so the editor's items
    // need no closing tags.
    QTest::newRow("two items") << QStringLiteral("<UL><LI>a<LI>b</UL>")
                               << QStringLiteral("<ul><li>a</li><li>b</li></ul>");
    QTest::newRow("font colour") << QStringLiteral("<FONT color=\"#FF8000\">x</FONT>")
                                 << QStringLiteral("<span style=\"color:#ff8000;\">x</span>");
    QTest::newRow("font background")
        << QStringLiteral("<FONT bgcolor=\"#00FF7f\">x</FONT>")
        << QStringLiteral("<span style=\"background-color:#00ff7f;\">x</span>");
    QTest::newRow("font both")
        << QStringLiteral("<font bgcolor=\"#000000\" COLOR=\"#FFFFFF\">x</font>")
        << QStringLiteral("<span style=\"color:#ffffff;background-color:#000000;\">x</span>");
    QTest::newRow("nesting") << QStringLiteral(
        "<P align=\"center\"><b>Servis <FONT color=\"#FF0000\"><i>danas</i></FONT></b></P>")
                             << QStringLiteral(
                                    "<p align=\"center\"><b>Servis <span "
                                    "style=\"color:#ff0000;\"><i>danas</i></span></b></p>");

    // Attribute values that do not pass.
    QTest::newRow("colour name") << QStringLiteral("<FONT color=\"red\">x</FONT>")
                                 << QStringLiteral("<span>x</span>");
    // A colour has to be "#" and exactly six hexadecimal digits. One that does not pass is left
    // out, but the element stays as a bare span, so its closing tag still has a partner.
    QTest::newRow("five digits") << QStringLiteral("<FONT color=\"#FF800\">x</FONT>")
                                 << QStringLiteral("<span>x</span>");
    QTest::newRow("not hexadecimal")
        << QStringLiteral("<FONT bgcolor=\"#GG0000\">x</FONT>") << QStringLiteral("<span>x</span>");
    // The whole value is judged, not its beginning: a valid colour followed by more text is
    // dropped altogether.
    QTest::newRow("style smuggled into a colour")
        << QStringLiteral("<FONT color=\"#FF0000;background:url(http://x/y.png)\">x</FONT>")
        << QStringLiteral("<span>x</span>");
    QTest::newRow("unknown align")
        << QStringLiteral("<P align=\"justify\">x</P>") << QStringLiteral("<p>x</p>");
    // Only the align attribute is taken over; the style beside it is lost without affecting the
    // alignment.
    QTest::newRow("style smuggled into an align")
        << QStringLiteral("<P align=\"center\" style=\"font-size:99px\">x</P>")
        << QStringLiteral("<p align=\"center\">x</p>");

    // Everything else is dropped, its text kept.
    QTest::newRow("picture") << QStringLiteral("a<img src=\"/etc/passwd\">b")
                             << QStringLiteral("ab");
    QTest::newRow("script") << QStringLiteral("<script>alert(1)</script>")
                            << QStringLiteral("alert(1)");
    QTest::newRow("link") << QStringLiteral("<a href=\"http://example.com/\">veza</a>")
                          << QStringLiteral("veza");
    QTest::newRow("style element")
        << QStringLiteral("<style>p{color:red}</style>x") << QStringLiteral("p{color:red}x");
    QTest::newRow("span with style")
        << QStringLiteral("<span style=\"color:red\">x</span>") << QStringLiteral("x");
    // A comment goes together with its content, unlike an unknown element such as script, whose
    // text stays.
    QTest::newRow("comment") << QStringLiteral("a<!-- <b>skriveno</b> -->b")
                             << QStringLiteral("ab");
    QTest::newRow("declaration") << QStringLiteral("<!DOCTYPE html>x") << QStringLiteral("x");
    // A ">" inside quotes does not end the tag. If it did, the rest of the tag would show up as
    // text.
    QTest::newRow("quoted >") << QStringLiteral("<font color=\">\">x</font>")
                              << QStringLiteral("<span>x</span>");

    // Broken markup.
    QTest::newRow("unclosed") << QStringLiteral("<b>bold") << QStringLiteral("<b>bold</b>");
    QTest::newRow("stray closing") << QStringLiteral("</b>x</FONT>") << QStringLiteral("x");
    // Closing the bold first closes the italic inside it. The later </i> then has nothing to close
    // and is dropped, which leaves y without any format.
    QTest::newRow("crossed") << QStringLiteral("<b><i>x</b>y</i>")
                             << QStringLiteral("<b><i>x</i></b>y");
    QTest::newRow("paragraph in paragraph")
        << QStringLiteral("<P>a<P>b") << QStringLiteral("<p>a</p><p>b</p>");
    QTest::newRow("item outside a list") << QStringLiteral("<LI>x") << QStringLiteral("x");
    // The list cannot stand inside the paragraph, so it ends it; the </P> at the end is then a
    // stray closing tag and "c" stays outside both.
    QTest::newRow("list ends an open paragraph") << QStringLiteral("<P>a<UL><LI>b</UL>c</P>")
                                                 << QStringLiteral("<p>a</p><ul><li>b</li></ul>c");
    QTest::newRow("closing the list closes its item")
        << QStringLiteral("<UL><LI><b>a</UL>b") << QStringLiteral("<ul><li><b>a</b></li></ul>b");
    QTest::newRow("unfinished tag") << QStringLiteral("a <b") << QStringLiteral("a &lt;b");
    // The quote is never closed, so the ">" counts as part of the value and the tag has no end.
    // All of it becomes text, with its quote escaped too.
    QTest::newRow("unfinished quote") << QStringLiteral("<font color=\"#FF0000>x")
                                      << QStringLiteral("&lt;font color=&quot;#FF0000&gt;x");
    // A "<" followed by a blank opens no tag, so the later ">" does not swallow the text between
    // them.
    QTest::newRow("comparison") << QStringLiteral("1 < 2 > 0") << QStringLiteral("1 &lt; 2 &gt; 0");
    QTest::newRow("lone <") << QStringLiteral("<") << QStringLiteral("&lt;");

    // Entities.
    QTest::newRow("ampersand entity") << QStringLiteral("R&amp;D") << QStringLiteral("R&amp;D");
    QTest::newRow("bare ampersand") << QStringLiteral("AT&T") << QStringLiteral("AT&amp;T");
    // Escaped brackets are not read as markup after decoding; they have to leave as entities
    // again.
    QTest::newRow("escaped tag stays text")
        << QStringLiteral("&lt;b&gt;x") << QStringLiteral("&lt;b&gt;x");
    QTest::newRow("quote entity") << QStringLiteral("&quot;x&quot;")
                                  << QStringLiteral("&quot;x&quot;");
    // Decimal 65 is A and hexadecimal 42 is B; the references are replaced by the characters
    // themselves.
    QTest::newRow("numeric") << QStringLiteral("&#65;&#x42;") << QStringLiteral("AB");
    QTest::newRow("named non-breaking space")
        << QStringLiteral("a&nbsp;b") << QStringLiteral("a\u00A0b");
    QTest::newRow("unknown entity") << QStringLiteral("&foo;") << QStringLiteral("&amp;foo;");
    QTest::newRow("control character entity")
        << QStringLiteral("&#0;&#8;") << QStringLiteral("&amp;#0;&amp;#8;");
    // Unicode ends at 10FFFF, so this is the first number past the end. The reference stays
    // visible as text with its ampersand escaped.
    QTest::newRow("out of range") << QStringLiteral("&#x110000;")
                                  << QStringLiteral("&amp;#x110000;");

    // Line breaks.
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a<br />b");
    QTest::newRow("LF") << QStringLiteral("a\nb") << QStringLiteral("a<br />b");
    QTest::newRow("CR") << QStringLiteral("a\rb") << QStringLiteral("a<br />b");
    // CR LF counts as one line end, so these four characters make two breaks and not four.
    QTest::newRow("empty line") << QStringLiteral("a\r\n\r\nb") << QStringLiteral("a<br /><br />b");
    QTest::newRow("leading line break") << QStringLiteral("\r\na") << QStringLiteral("<br />a");
    // A line end that closes the whole text adds no break, whereas the leading one above is kept.
    QTest::newRow("final line end") << QStringLiteral("a\r\n") << QStringLiteral("a");
    QTest::newRow("break inside bold")
        << QStringLiteral("<b>a\r\nb</b>") << QStringLiteral("<b>a<br />b</b>");
    // A paragraph already starts and ends its own line, so the line end after </P> adds nothing.
    QTest::newRow("paragraph lines")
        << QStringLiteral("<P align=\"center\">a</P>\r\n<P align=\"right\">b</P>\r\n")
        << QStringLiteral("<p align=\"center\">a</p><p align=\"right\">b</p>");
    // The first line end belongs to the paragraph before it; only the second one, the empty line,
    // becomes a break.
    QTest::newRow("empty line between paragraphs")
        << QStringLiteral("<P>a</P>\r\n\r\n<P>b</P>") << QStringLiteral("<p>a</p><br /><p>b</p>");
    // Line ends after <UL>, before <LI> and after </UL> all vanish, otherwise each would show as
    // an empty line in or under the list.
    QTest::newRow("list lines") << QStringLiteral("<UL>\r\n<LI>a\r\n<LI>b\r\n</UL>\r\nc")
                                << QStringLiteral("<ul><li>a</li><li>b</li></ul>c");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a b");

    // Line breaks typed as tags, as HTML writes them. A line end of the text right after one
    // belongs to it, so a text that ends its lines with <BR> shows no empty lines.
    QTest::newRow("<br>") << QStringLiteral("a<br>b") << QStringLiteral("a<br />b");
    QTest::newRow("<BR>") << QStringLiteral("a<BR>b") << QStringLiteral("a<br />b");
    QTest::newRow("<br/>") << QStringLiteral("a<br/>b") << QStringLiteral("a<br />b");
    QTest::newRow("<Br />") << QStringLiteral("a<Br />b") << QStringLiteral("a<br />b");
    QTest::newRow("<br> with an attribute")
        << QStringLiteral("a<br clear=\"all\">b") << QStringLiteral("a<br />b");
    QTest::newRow("</br>, read as <br> like browsers do")
        << QStringLiteral("a</br>b") << QStringLiteral("a<br />b");
    QTest::newRow("two <br>") << QStringLiteral("a<br><br>b") << QStringLiteral("a<br /><br />b");
    // A blank between <BR> and the line end does not separate them: still one break comes out,
    // with the blank placed before it.
    QTest::newRow("<BR> at the line end")
        << QStringLiteral("a<BR>\r\nb<BR> \r\nc") << QStringLiteral("a<br />b <br />c");
    // The <BR> takes only the first line end with it; the second stands for the empty line.
    QTest::newRow("<BR> and an empty line")
        << QStringLiteral("a<BR>\r\n\r\nb") << QStringLiteral("a<br /><br />b");
    // The closing tag between them does not count as text, so the line end still belongs to the
    // <BR>.
    QTest::newRow("<BR> before a closing tag and the line end")
        << QStringLiteral("<b>a<BR></b>\r\nb") << QStringLiteral("<b>a<br /></b>b");
    // A break right before </P> is left out, since the paragraph ends the line anyway.
    QTest::newRow("<BR> at the end of a paragraph")
        << QStringLiteral("<P>a<BR></P>\r\n<P>b</P>") << QStringLiteral("<p>a</p><p>b</p>");
    // Text after the <BR> breaks the link, so the line end counts again and makes a second break.
    QTest::newRow("text between <BR> and the line end")
        << QStringLiteral("a<BR>b\r\nc") << QStringLiteral("a<br />b<br />c");
    // The tag name is read to its end, so "brx" is an unknown tag and not a break.
    QTest::newRow("br inside a word") << QStringLiteral("<brx>a") << QStringLiteral("a");
}

void TestMessageMarkup::translation()
{
    QFETCH(QString, msgs);
    QFETCH(QString, expected);
    QCOMPARE(messageToRichText(msgs), expected);
}

// Exact output alone does not show that Qt understands it, so this test loads a translation into a
// document and reads back the formats that the words received.
void TestMessageMarkup::renderedFormats()
{
    QTextDocument document;
    document.setHtml(messageToRichText(
        QStringLiteral("<P align=\"center\"><b>debelo</b> <i>koso</i> <u>podvuceno</u></P>"
                       "<P align=\"right\"><FONT color=\"#FF8000\">boja</FONT> "
                       "<FONT bgcolor=\"#00FF00\">pozadina</FONT></P>")));

    QVERIFY(formatOf(document, QStringLiteral("debelo")).font().bold());
    QVERIFY(formatOf(document, QStringLiteral("koso")).font().italic());
    QVERIFY(formatOf(document, QStringLiteral("podvuceno")).font().underline());
    QCOMPARE(formatOf(document, QStringLiteral("boja")).foreground().color(),
             QColor(0xFF, 0x80, 0x00));
    QCOMPARE(formatOf(document, QStringLiteral("pozadina")).background().color(),
             QColor(0x00, 0xFF, 0x00));
    // The bold of the first paragraph must not carry over into the second.
    QVERIFY(!formatOf(document, QStringLiteral("boja")).font().bold());

    QCOMPARE(document.blockCount(), 2);
    // An alignment can hold vertical flags as well; the mask keeps only the horizontal ones for
    // the comparison.
    const Qt::Alignment horizontal = Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignRight;
    QCOMPARE(document.begin().blockFormat().alignment() & horizontal, Qt::AlignHCenter);
    QCOMPARE(document.begin().next().blockFormat().alignment() & horizontal, Qt::AlignRight);
}

void TestMessageMarkup::listInDocument()
{
    QTextDocument document;
    document.setHtml(messageToRichText(QStringLiteral("Uvod\r\n<UL><LI>prvo<LI>drugo</UL>kraj")));
    QStringList items;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Blocks outside a list have no textList(), so "Uvod" and "kraj" are passed over and only
        // the two items are collected.
        if (block.textList()) {
            QCOMPARE(block.textList()->format().style(), QTextListFormat::ListDisc);
            items.append(block.text());
        }
    }
    QCOMPARE(items, QStringList({ QStringLiteral("prvo"), QStringLiteral("drugo") }));
}

void TestMessageMarkup::lineBreaksInDocument()
{
    QTextDocument document;
    document.setHtml(messageToRichText(QStringLiteral("prvi red\r\ndrugi red\nA&B<BR>treći")));
    // A plain-text export writes line breaks and block ends alike as \n, so LF, CR LF and <BR>
    // must all read the same here. The bare ampersand has to come back as a single character.
    QCOMPARE(document.toPlainText(), QStringLiteral("prvi red\ndrugi red\nA&B\ntreći"));
}

void TestMessageMarkup::nothingLoaded()
{
    // A document fed with the translation asks for no resource at all.
    class RecordingDocument : public QTextDocument
    {
    public:
        QList<QUrl> asked;

    protected:
        // QTextDocument asks for pictures and style sheets through this method. Each request is
        // noted before the base class handles it, so even one that finds no file is counted.
        QVariant loadResource(int type, const QUrl &name) override
        {
            asked.append(name);
            return QTextDocument::loadResource(type, name);
        }
    };
    RecordingDocument document;
    document.setHtml(messageToRichText(
        QStringLiteral("<img src=\"file:///etc/passwd\"><IMG SRC=x.png>"
                       "<link rel=\"stylesheet\" href=\"http://example.com/a.css\">"
                       "<P style=\"background-image:url(b.png)\">x</P>"
                       "<FONT bgcolor=\"url(c.png)\">y</FONT><table "
                       "background=\"d.png\"><tr><td>z</td></tr></table>")));
    document.documentLayout(); // lays the document out, which would load pictures
    document.setTextWidth(400);
    // value(0) gives an empty URL for an empty list, so the message can be built even when nothing
    // was asked for.
    QVERIFY2(document.asked.isEmpty(), qPrintable(document.asked.value(0).toString()));
    // The table tags are dropped with their text kept, so z follows y directly on the same line.
    QCOMPARE(document.toPlainText(), QStringLiteral("x\nyz"));
}

// Opens 3000 elements without closing any. The translation has to limit the depth of its output,
// yet keep the text at the bottom and close what it did open.
void TestMessageMarkup::deepNesting()
{
    QString msgs;
    for (int i = 0; i < 1000; ++i)
        msgs += QStringLiteral("<b><UL><LI>");
    msgs += QStringLiteral("dno");
    const QString html = messageToRichText(msgs);
    QString why;
    QVERIFY2(wellFormed(html, &why), qPrintable(why));
    QVERIFY(html.contains(QStringLiteral("dno")));
    // The input holds 1000 bold tags; fewer than 100 may come through, which shows that the limit
    // takes effect.
    QVERIFY(html.count(QStringLiteral("<b>")) < 100);
}

void TestMessageMarkup::onlyAllowedMarkupGetsThrough()
{
    // Random texts built from the pieces of markup, with a fixed seed so that a failure
    // repeats.
    const QStringList pieces {
        QStringLiteral("<"),       QStringLiteral(">"),         QStringLiteral("/"),
        QStringLiteral("b"),       QStringLiteral("P"),         QStringLiteral("UL"),
        QStringLiteral("LI"),      QStringLiteral("img"),       QStringLiteral("font"),
        QStringLiteral(" color="), QStringLiteral(" bgcolor="), QStringLiteral(" align="),
        QStringLiteral(" src="),   QStringLiteral(" style="),   QStringLiteral("\""),
        QStringLiteral("'"),       QStringLiteral("#FF0000"),   QStringLiteral("center"),
        QStringLiteral("&"),       QStringLiteral("amp;"),      QStringLiteral("#x41;"),
        QStringLiteral(";"),       QStringLiteral("\r\n"),      QStringLiteral("\n"),
        QStringLiteral("x"),       QStringLiteral(" "),         QStringLiteral("!--"),
        QStringLiteral("--"),      QStringLiteral("="),         QStringLiteral("š"),
        QStringLiteral("br"),      QStringLiteral("BR/"),
    };
    QRandomGenerator random(20260314);
    for (int round = 0; round < 3000; ++round) {
        QString msgs;
        // The upper bound is excluded, so a text has 1 to 39 pieces.
        const int length = random.bounded(1, 40);
        for (int i = 0; i < length; ++i)
            msgs += pieces[random.bounded(int(pieces.size()))];
        const QString html = messageToRichText(msgs);
        QString why;
        // The message shows the input and the output, because a random text cannot be looked up in
        // a table. The three-argument arg() fills all places in one pass.
        QVERIFY2(wellFormed(html, &why),
                 qPrintable(QStringLiteral("%1 for %2 -> %3").arg(why, msgs, html)));
    }
}

void TestMessageMarkup::hugeInput()
{
    QString msgs;
    for (int i = 0; i < 20000; ++i) {
        // Each round leaves its paragraph and font open, so unclosed elements would pile up over
        // 20000 rounds if nothing limited them.
        msgs += QStringLiteral("<P align=\"center\"><b>Red %1</b> <FONT color=\"#FF0000\">&amp; "
                               "<img src=x> <<<< &&& \r\n")
                    .arg(i);
    }
    // No ">" follows this run of "<", and the quote appended after it is never closed. A search to
    // the end of the text from each "<" would take some 15 billion steps.
    msgs += QString(100000, u'<');
    msgs += QStringLiteral("<font color=\"") + QString(100000, u'x');
    const QString html = messageToRichText(msgs);
    QString why;
    QVERIFY2(wellFormed(html, &why), qPrintable(why));
    // The last round is numbered 19999, so finding it shows that the text is not cut off early.
    QVERIFY(html.contains(QStringLiteral("Red 19999")));
    // The letters "img" occur in the input only as a tag name, so finding them in the output would
    // mean that a tag came through, escaped or not.
    QVERIFY(!html.contains(QStringLiteral("img")));
}

// Laying out a document needs fonts, and with them a GUI application object, which
// QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(TestMessageMarkup)
#include "tst_messagemarkup.moc"

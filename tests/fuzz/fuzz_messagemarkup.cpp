// The messages text is typed by hand into the editor and can be loaded from any file. Whatever
// it holds, its translation for the messages label keeps to the allowed subset: only the tags
// and attribute values below, well nested, text escaped, no control characters; and the
// document that shows it asks for no resource at all, so no URL is ever followed.
#include "board/messagemarkup.h"
#include "fuzzing.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>
#include <QUrl>

namespace {

bool isAllowedTag(const QString &tag)
{
    // The attribute values are fixed words and #rrggbb colours, which leaves no room for a
    // URL, a style of any other kind or a script.
    static const QRegularExpression allowed(QStringLiteral(
        "^<(?:/?(?:b|i|u|ul|li|span|p)|br /|p align=\"(?:left|center|right)\""
        "|span style=\"(?:color:#[0-9a-f]{6};)?(?:background-color:#[0-9a-f]{6};)?\")>$"));
    return allowed.match(tag).hasMatch();
}

QString elementOf(const QString &tag)
{
    static const QRegularExpression name(QStringLiteral("^</?([a-z]+)"));
    return name.match(tag).captured(1);
}

bool startsWithEntity(QStringView text)
{
    return text.startsWith(u"&amp;") || text.startsWith(u"&lt;") || text.startsWith(u"&gt;")
        || text.startsWith(u"&quot;");
}

void checkText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        FUZZ_CHECK(c != u'>' && c != u'"');
        FUZZ_CHECK(c.unicode() >= 0x20 && !(c.unicode() >= 0x7F && c.unicode() < 0xA0));
        if (c.isHighSurrogate()) {
            FUZZ_CHECK(i + 1 < text.size() && text[i + 1].isLowSurrogate());
            ++i;
            continue;
        }
        FUZZ_CHECK(!c.isLowSurrogate());
        if (c == u'&')
            FUZZ_CHECK(startsWithEntity(text.mid(i)));
    }
}

void checkRichText(const QString &html)
{
    QStringList open;
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype tagStart = html.indexOf(u'<', at);
        checkText(QStringView(html).mid(at, (tagStart < 0 ? html.size() : tagStart) - at));
        if (tagStart < 0)
            break;
        const qsizetype tagEnd = html.indexOf(u'>', tagStart);
        FUZZ_CHECK(tagEnd > tagStart);
        const QString tag = html.mid(tagStart, tagEnd + 1 - tagStart);
        FUZZ_CHECK(isAllowedTag(tag));
        if (tag.startsWith(u"</")) {
            FUZZ_CHECK(!open.isEmpty() && open.takeLast() == elementOf(tag));
        } else if (tag != u"<br />") {
            open.append(elementOf(tag));
        }
        at = tagEnd + 1;
    }
    FUZZ_CHECK(open.isEmpty());
}

// The messages label lays its text out with a QTextDocument; this one records every resource
// it would load (pictures, style sheets), which must be none.
class ResourceWatch : public QTextDocument
{
public:
    qsizetype requests = 0;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        std::fprintf(stderr, "resource asked for: %s\n", qPrintable(name.toString()));
        ++requests;
        return QTextDocument::loadResource(type, name);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The document needs fonts, so a GUI application, on a platform that needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = messageToRichText(fuzzText(data, size));
    checkRichText(html);

    ResourceWatch document;
    document.setHtml(html);
    document.setTextWidth(400);
    (void)document.size();
    FUZZ_CHECK(document.requests == 0);
    return 0;
}

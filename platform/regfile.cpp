#include "platform/regfile.h"

#include "platform/cp1250.h"
#include "platform/utf16le.h"

#include <QStringDecoder>
#include <QtEndian>

namespace {

const char header[] = "Windows Registry Editor Version 5.00";
// The older export (Windows 95 to NT 4): the file in the ANSI code page, Windows-1250 here.
const char regedit4Header[] = "REGEDIT4";
const char boardKey[] = "HKEY_CURRENT_USER\\Software\\QUBEN Computers\\Tavix";
// Hex data is wrapped, as the registry editor does, so no line (with its final backslash) is
// longer than 78 characters.
constexpr qsizetype hexLineWidth = 77;

struct Line
{
    QString text;
    // Decoded cleanly and free of control characters other than tab.
    bool readable = false;
};

bool hasControlCharacters(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\t')
            return true;
    }
    return false;
}

Line makeLine(QString text, bool decodedCleanly)
{
    if (text.endsWith(u'\r'))
        text.chop(1);
    const bool readable = decodedCleanly && !hasControlCharacters(text);
    return { std::move(text), readable };
}

enum class Format { Current, Regedit4 };

bool startsWithRegedit4Header(QByteArrayView bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    return (end < 0 ? bytes : bytes.first(end)).trimmed() == QByteArrayView(regedit4Header);
}

// The lines of the file: a REGEDIT4 file in Windows-1250, in which every byte is a character;
// the current format in UTF-16LE after its byte-order mark, else in UTF-8.
QList<Line> splitLines(QByteArrayView bytes, Format format)
{
    QList<Line> lines;
    if (format == Format::Current && bytes.startsWith("\xFF\xFE")) {
        const QString text = fromUtf16Le(bytes.sliced(2));
        for (const QStringView line : QStringView(text).split(u'\n'))
            lines.append(makeLine(line.toString(), line.isValidUtf16()));
        return lines;
    }
    if (format == Format::Current && bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line = bytes.sliced(start, end - start);
        if (format == Format::Regedit4) {
            lines.append(makeLine(fromCp1250(line), true));
        } else {
            // Each line as it stands: a byte-order mark at the start of a line is a character of
            // it, as in UTF-16, not a mark to drop, or a line would read differently once saved.
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless
                                       | QStringDecoder::Flag::ConvertInitialBom);
            QString text = decoder(line);
            lines.append(makeLine(std::move(text), !decoder.hasError()));
        }
        start = end + 1;
    }
    return lines;
}

bool isHexNumber(QStringView digits, qsizetype maxDigits)
{
    if (digits.isEmpty() || digits.size() > maxDigits)
        return false;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return false;
    }
    return true;
}

bool isBoardKeyLine(QStringView line)
{
    if (!line.startsWith(u'[') || !line.endsWith(u']'))
        return false;
    QStringView key = line.sliced(1, line.size() - 2);
    if (key.endsWith(u'\\'))
        key.chop(1);
    return key.compare(QLatin1StringView(boardKey), Qt::CaseInsensitive) == 0;
}

// A quoted text from its opening quote: the text and the position after the closing quote.
// Only the escapes \\ and \" exist.
std::optional<std::pair<QString, qsizetype>> parseQuoted(QStringView line)
{
    if (!line.startsWith(u'"'))
        return std::nullopt;
    QString text;
    qsizetype start = 1;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            text += line.sliced(start, i - start);
            return std::make_pair(text, i + 1);
        }
        if (c == u'\\') {
            if (i + 1 >= line.size() || (line[i + 1] != u'\\' && line[i + 1] != u'"'))
                return std::nullopt;
            text += line.sliced(start, i - start);
            start = ++i;
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> parseHexBytes(QStringView list)
{
    QByteArray bytes;
    const QList<QStringView> items = list.split(u',');
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QStringView item = items[i].trimmed();
        // "hex:" alone is empty data; a comma may end the list.
        if (item.isEmpty() && i == items.size() - 1)
            break;
        if (!isHexNumber(item, 2))
            return std::nullopt;
        bytes.append(char(item.toUInt(nullptr, 16)));
    }
    return bytes;
}

RegistryValue::Type typeOfNumber(uint type)
{
    switch (type) {
    case 1:
        return RegistryValue::Type::String;
    case 2:
        return RegistryValue::Type::ExpandString;
    case 3:
        return RegistryValue::Type::Binary;
    case 4:
        return RegistryValue::Type::Dword;
    case 11:
        return RegistryValue::Type::Qword;
    default:
        return RegistryValue::Type::Other;
    }
}

struct HexData
{
    uint typeNumber; // the registry's type number: 3 (REG_BINARY) for "hex:"
    QByteArray bytes;
};

// hex:..., hex(N):...
std::optional<HexData> parseHex(QStringView data)
{
    data = data.sliced(3);
    uint typeNumber = 3;
    if (data.startsWith(u'(')) {
        const qsizetype close = data.indexOf(u')');
        const QStringView number = close > 1 ? data.sliced(1, close - 1) : QStringView();
        if (!isHexNumber(number, 8))
            return std::nullopt;
        typeNumber = number.toUInt(nullptr, 16);
        data = data.sliced(close + 1);
    }
    if (!data.startsWith(u':'))
        return std::nullopt;
    const std::optional<QByteArray> bytes = parseHexBytes(data.sliced(1));
    if (!bytes)
        return std::nullopt;
    return HexData { typeNumber, *bytes };
}

// REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ: data that the registry keeps as UTF-16 text.
bool isTextType(uint typeNumber)
{
    return typeNumber == 1 || typeNumber == 2 || typeNumber == 7;
}

// The hex data of a text type in a REGEDIT4 file, which holds it as ANSI bytes, turned into
// UTF-16; nullopt for any other data, which reads alike in both formats.
std::optional<HexData> ansiTextData(QStringView data)
{
    if (!data.startsWith(u"hex", Qt::CaseInsensitive))
        return std::nullopt;
    std::optional<HexData> hex = parseHex(data);
    if (!hex || !isTextType(hex->typeNumber))
        return std::nullopt;
    hex->bytes = toUtf16Le(fromCp1250(hex->bytes));
    return hex;
}

// Exactly eight digits, as written: a line cut short must not read as a smaller number.
std::optional<RegistryValue> parseDword(QStringView digits)
{
    if (digits.size() != 8 || !isHexNumber(digits, 8))
        return std::nullopt;
    return integerValue(qint32(digits.toUInt(nullptr, 16)));
}

// The data after "=", blanks around it removed.
std::optional<RegistryValue> parseData(QStringView data)
{
    if (data.startsWith(u'"')) {
        const auto quoted = parseQuoted(data);
        if (!quoted || quoted->second != data.size())
            return std::nullopt;
        return textValue(quoted->first);
    }
    if (data.startsWith(u"dword:", Qt::CaseInsensitive))
        return parseDword(data.sliced(6));
    if (data.startsWith(u"hex", Qt::CaseInsensitive)) {
        if (const std::optional<HexData> hex = parseHex(data))
            return RegistryValue { typeOfNumber(hex->typeNumber), hex->bytes };
    }
    return std::nullopt;
}

QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

// The start of a value's line: its quoted name ("@" for the key's default value) and "=".
QString entryPrefix(const QString &name)
{
    return (name.isEmpty() ? QStringLiteral("@") : quoted(name)) + u'=';
}

// The text of a REG_SZ when it can stand between quotes and read back as the same bytes.
std::optional<QString> plainText(const QByteArray &data)
{
    if (data.size() < 2 || data.size() % 2 != 0 || !data.endsWith(QByteArrayView("\0\0", 2)))
        return std::nullopt;
    const QString text = fromUtf16Le(data.first(data.size() - 2));
    if (hasControlCharacters(text) || !text.isValidUtf16())
        return std::nullopt;
    return text;
}

QString hexLines(QString line, const QByteArray &bytes)
{
    QString lines;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QString piece = QStringLiteral("%1").arg(uchar(bytes[i]), 2, 16, QLatin1Char('0'));
        if (i + 1 < bytes.size())
            piece += u',';
        if (line.size() + piece.size() > hexLineWidth) {
            lines += line + QStringLiteral("\\\n");
            line = QStringLiteral("  ");
        }
        line += piece;
    }
    return lines + line;
}

} // namespace

namespace RegFile {

const Entry *Content::find(const QString &name) const
{
    for (const Entry &entry : entries) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

void Content::put(Entry entry)
{
    for (Entry &existing : entries) {
        if (existing.name.compare(entry.name, Qt::CaseInsensitive) == 0) {
            existing = std::move(entry);
            return;
        }
    }
    entries.append(std::move(entry));
}

Content parse(QByteArrayView bytes)
{
    Content content;
    const Format format = startsWithRegedit4Header(bytes) ? Format::Regedit4 : Format::Current;
    const QList<Line> lines = splitLines(bytes, format);
    const QLatin1StringView expectedHeader(format == Format::Regedit4 ? regedit4Header : header);
    if (!lines.first().readable || lines.first().text.trimmed() != expectedHeader)
        return content;

    bool inBoardKey = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].readable)
            continue;
        const QStringView line = QStringView(lines[i].text).trimmed();
        if (line.startsWith(u'[')) {
            inBoardKey = isBoardKeyLine(line);
            content.keyFound = content.keyFound || inBoardKey;
            continue;
        }
        if (!inBoardKey || line.isEmpty() || line.startsWith(u';'))
            continue;

        QString name;
        qsizetype nameEnd = 0;
        if (line.startsWith(u'@')) {
            nameEnd = 1;
        } else {
            const auto quotedName = parseQuoted(line);
            if (!quotedName)
                continue;
            name = quotedName->first;
            nameEnd = quotedName->second;
        }
        const QStringView assignment = line.sliced(nameEnd).trimmed();
        if (!assignment.startsWith(u'='))
            continue;

        QString text = lines[i].text;
        QString data = assignment.sliced(1).trimmed().toString();
        bool continuationCut = false;
        if (data.startsWith(u"hex", Qt::CaseInsensitive)) {
            while (data.endsWith(u'\\') && i + 1 < lines.size() && lines[i + 1].readable) {
                ++i;
                text += u'\n' + lines[i].text;
                data.chop(1);
                data += QStringView(lines[i].text).trimmed();
            }
            // A continuation that never comes (the file ends or an unreadable line follows)
            // leaves the value unreadable. Its lines cannot be kept either: written back, they
            // would take the line after them, the next value, as their continuation.
            continuationCut = data.endsWith(u'\\');
        }
        if (data == u'-' || continuationCut) {
            // "Delete this value" in the editor's files, or a value cut short: it is absent.
            content.entries.removeIf([&name](const Entry &entry) {
                return entry.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            continue;
        }
        std::optional<RegistryValue> value;
        const std::optional<HexData> ansiText
            = format == Format::Regedit4 ? ansiTextData(data) : std::nullopt;
        if (ansiText) {
            // Kept in the current format, in which a save writes the whole file.
            text = hexLines(entryPrefix(name)
                                + QStringLiteral("hex(%1):").arg(ansiText->typeNumber, 0, 16),
                            ansiText->bytes);
            value = RegistryValue { typeOfNumber(ansiText->typeNumber), ansiText->bytes };
        } else {
            value = parseData(data);
        }
        content.put({ name, text, value });
    }
    return content;
}

QByteArray format(const Content &content)
{
    QString file = QLatin1StringView(header) + QStringLiteral("\n\n[") + QLatin1StringView(boardKey)
        + QStringLiteral("]\n");
    for (const Entry &entry : content.entries)
        file += entry.text + u'\n';
    file += u'\n';
    return file.toUtf8();
}

std::optional<QString> formatEntry(const QString &name, const RegistryValue &value)
{
    if (hasControlCharacters(name))
        return std::nullopt;
    const QString prefix = entryPrefix(name);
    switch (value.type) {
    case RegistryValue::Type::String:
        if (const std::optional<QString> text = plainText(value.data))
            return prefix + quoted(*text);
        return hexLines(prefix + QStringLiteral("hex(1):"), value.data);
    case RegistryValue::Type::ExpandString:
        return hexLines(prefix + QStringLiteral("hex(2):"), value.data);
    case RegistryValue::Type::Binary:
        return hexLines(prefix + QStringLiteral("hex:"), value.data);
    case RegistryValue::Type::Dword:
        if (value.data.size() == 4) {
            const quint32 number = qFromLittleEndian<quint32>(value.data.constData());
            return prefix + QStringLiteral("dword:%1").arg(number, 8, 16, QLatin1Char('0'));
        }
        return hexLines(prefix + QStringLiteral("hex(4):"), value.data);
    case RegistryValue::Type::Qword:
        return hexLines(prefix + QStringLiteral("hex(b):"), value.data);
    case RegistryValue::Type::Other:
        break;
    }
    return std::nullopt;
}

} // namespace RegFile

/*
 * Turns message text into a list of lines and back, and tidies tabs and line ends. The functions
 * share no state and leave their input as it is.
 */
#include "messagetext.h"

QString expandTabs(QStringView text)
{
    QString expanded = text.toString();
    expanded.replace(QLatin1Char('\t'), QLatin1String("    "));
    return expanded;
}

QStringList splitMessageLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            ++i;
            continue;
        }
        lines.append(text.mid(start, i - start).toString());
        // CR LF is taken as one break, so "a\r\nb" gives two lines; LF CR would be two breaks with
        // an empty line between.
        const bool crLf
            = c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
        i += crLf ? 2 : 1;
        start = i;
    }
    // After "a\n" start equals the size and nothing is added; after "a\nb" the "b" is still to
    // come.
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}

QString joinMessageLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

QString trimLineEnd(QStringView line)
{
    qsizetype end = line.size();
    while (end > 0
           && (line.at(end - 1) == QLatin1Char(' ')
               || line.at(end - 1).category() == QChar::Other_Control))
        --end;
    return line.left(end).toString();
}

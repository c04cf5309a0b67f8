/*
 * Looks each family up in the font database and records a Qt substitution where it is missing.
 * Tahoma is dealt with first, because two of the other faces are drawn with it.
 */
#include "platform/fontsubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace {

bool isInstalled(const QString &family)
{
    // Compares whole names without regard to case, so "tahoma" counts as Tahoma.
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

void substituteWhenMissing(const QString &family, const QString &substitute)
{
    // An installed family gets no entry and is drawn as itself.
    if (!isInstalled(family))
        QFont::insertSubstitution(family, substitute);
}

} // namespace

void installFontSubstitutes()
{
    const QString tahoma = QStringLiteral("Tahoma");
    if (!isInstalled(tahoma)) {
        // Debian's fonts-wine keeps these outside fontconfig's folders.
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"));
    }
    substituteWhenMissing(QStringLiteral("Trebuchet MS"), tahoma);
    substituteWhenMissing(QStringLiteral("MS Sans Serif"), tahoma);
    substituteWhenMissing(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

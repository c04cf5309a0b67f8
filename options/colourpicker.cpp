#include "colourpicker.h"

#include <QColorDialog>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

constexpr int buttonWidth = 21;

QIcon swatch(Colour colour)
{
    QPixmap picture(24, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), toQColor(colour));
    painter.setPen(Qt::black);
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return QIcon(picture);
}

} // namespace

Colour colourFromQColor(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return Colour(rgb.red()) | Colour(rgb.green()) << 8 | Colour(rgb.blue()) << 16;
}

ColourPicker::ColourPicker(QWidget *parent)
    : QWidget(parent)
    , m_list(new QComboBox(this))
    , m_dialogButton(new QToolButton(this))
{
    setFixedSize(Width, Height);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setGeometry(0, 0, Width - buttonWidth, Height);
    m_list->setPlaceholderText(QStringLiteral("Izaberite boju..."));
    m_list->setIconSize(QSize(24, 12));
    for (const NamedColour &named : namedColours())
        m_list->addItem(swatch(named.value), QString::fromLatin1(named.name),
                        QVariant::fromValue(named.value));
    m_list->setCurrentIndex(-1);

    m_dialogButton->setObjectName(QStringLiteral("dialogButton"));
    m_dialogButton->setText(QStringLiteral("..."));
    m_dialogButton->setGeometry(Width - buttonWidth, 0, buttonWidth, Height);
    m_dialogButton->setFocusPolicy(Qt::NoFocus);

    connect(m_list, &QComboBox::currentIndexChanged, this, &ColourPicker::listChoice);
    connect(m_dialogButton, &QToolButton::clicked, this, &ColourPicker::chooseInDialog);
}

void ColourPicker::setColour(Colour colour)
{
    {
        const QSignalBlocker quiet(m_list);
        m_list->setCurrentIndex(entryFor(colour));
    }
    if (m_colour == colour)
        return;
    m_colour = colour;
    emit colourChanged(colour);
}

void ColourPicker::listChoice(int index)
{
    if (index >= 0)
        setColour(m_list->itemData(index).value<Colour>());
}

void ColourPicker::chooseInDialog()
{
    const QColor chosen = QColorDialog::getColor(toQColor(m_colour.value_or(clBlack)), this);
    if (chosen.isValid())
        setColour(colourFromQColor(chosen));
}

// The named colours come first; after them stands at most one entry, the latest unnamed colour.
int ColourPicker::entryFor(Colour colour)
{
    const int named = int(namedColours().size());
    for (int i = 0; i < named; ++i) {
        if (m_list->itemData(i).value<Colour>() == colour)
            return i;
    }
    if (m_list->count() == named)
        m_list->addItem(QString());
    m_list->setItemIcon(named, swatch(colour));
    m_list->setItemText(named, colourToText(colour));
    m_list->setItemData(named, QVariant::fromValue(colour));
    return named;
}

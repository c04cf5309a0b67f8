/*
 * Offers a colour through a drop-down list or the colour dialog and keeps the choice as one
 * optional value. Both ways end in setColour(), which first makes the list show the colour and
 * then, if the value is new, stores it and emits the signal. Each list entry carries its colour as
 * item data, which entryFor() searches.
 */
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
    // drawRect() with a one-pixel pen reaches one pixel past the width and height, so the
    // rectangle is shrunk by one to keep the right and bottom lines inside the picture.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return QIcon(picture);
}

} // namespace

struct ColourPicker::Ui
{
    QComboBox *list;
    QToolButton *dialogButton;
};

Colour colourFromQColor(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    // Red 89, green 89 and blue 94 give 0x59 | 0x5900 | 0x5E0000 = 0x005E5959.
    return Colour(rgb.red()) | Colour(rgb.green()) << 8 | Colour(rgb.blue()) << 16;
}

ColourPicker::ColourPicker(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui>(Ui { new QComboBox(this), new QToolButton(this) }))
{
    setFixedSize(Width, Height);
    m_ui->list->setObjectName(QStringLiteral("list"));
    m_ui->list->setGeometry(0, 0, Width - buttonWidth, Height);
    m_ui->list->setPlaceholderText(QStringLiteral("Izaberite boju..."));
    m_ui->list->setIconSize(QSize(24, 12));
    for (const NamedColour &named : namedColours())
        m_ui->list->addItem(swatch(named.value), QString::fromLatin1(named.name),
                            QVariant::fromValue(named.value));
    m_ui->list->setCurrentIndex(-1);

    m_ui->dialogButton->setObjectName(QStringLiteral("dialogButton"));
    m_ui->dialogButton->setText(QStringLiteral("..."));
    m_ui->dialogButton->setGeometry(Width - buttonWidth, 0, buttonWidth, Height);
    m_ui->dialogButton->setFocusPolicy(Qt::NoFocus);

    connect(m_ui->list, &QComboBox::currentIndexChanged, this, &ColourPicker::listChoice);
    connect(m_ui->dialogButton, &QToolButton::clicked, this, &ColourPicker::chooseInDialog);
}

ColourPicker::~ColourPicker() = default;

void ColourPicker::setColour(Colour colour)
{
    {
        // Adding or selecting an entry would otherwise call listChoice() and come back into this
        // method.
        const QSignalBlocker quiet(m_ui->list);
        m_ui->list->setCurrentIndex(entryFor(colour));
    }
    if (m_colour == colour)
        return;
    m_colour = colour;
    emit colourChanged(colour);
}

void ColourPicker::listChoice(int index)
{
    if (index >= 0)
        setColour(m_ui->list->itemData(index).value<Colour>());
}

void ColourPicker::chooseInDialog()
{
    const QColor chosen = QColorDialog::getColor(toQColor(m_colour.value_or(clBlack)), this);
    // A cancelled dialog returns an invalid colour and changes nothing.
    if (chosen.isValid())
        setColour(colourFromQColor(chosen));
}

// The named colours come first; after them stands at most one entry, the latest unnamed colour.
int ColourPicker::entryFor(Colour colour)
{
    const int named = int(namedColours().size());
    for (int i = 0; i < named; ++i) {
        if (m_ui->list->itemData(i).value<Colour>() == colour)
            return i;
    }
    if (m_ui->list->count() == named)
        m_ui->list->addItem(QString());
    // The extra entry is rewritten in place, so its index stays equal to the number of named
    // colours.
    m_ui->list->setItemIcon(named, swatch(colour));
    m_ui->list->setItemText(named, colourToText(colour));
    m_ui->list->setItemData(named, QVariant::fromValue(colour));
    return named;
}

#include "shader.h"

#include "controls/gradient.h"

#include <QPainter>
#include <array>
#include <optional>

namespace {

// The gradient always has this many bands per part, whatever Steps holds.
constexpr int shadeBands = 128;

struct StylePreset
{
    Colour from;
    Colour to;
    Colour fromMirror;
    Colour toMirror;
};

// The component styles shared with the other gradient controls; style 8 has no colours.
std::optional<StylePreset> stylePreset(quint8 style)
{
    static constexpr std::array<std::optional<StylePreset>, 16> presets = { {
        StylePreset { 0x00FDEADA, 0x00E4AE88, clNone, clNone },
        StylePreset { 0x00ECE2E1, 0x00B39698, clNone, clNone },
        StylePreset { 0x00CFF0EA, 0x008CC0B1, clNone, clNone },
        StylePreset { 0x00FFFFFF, 0x00E3F0F2, clNone, clNone },
        StylePreset { 0x00FAF1E9, 0x00EDD8C7, 0x00EDD8C7, 0x00FFF2E7 },
        StylePreset { 0x00CFC6C1, 0x00C5BBB4, 0x00C5BBB4, 0x00ECECE5 },
        StylePreset { clBtnFace, clBtnFace, clNone, clNone },
        StylePreset { 0x00FFFFFF, 0x00E3F0F2, clNone, clNone },
        std::nullopt,
        StylePreset { 0x00F9F5F3, 0x00E7DCD5, 0x00E7DCD5, 0x00FBFAF0 },
        StylePreset { 0x00FDF8F1, 0x00FCEFD5, clNone, clNone },
        StylePreset { 0x00FCEBDC, 0x00FCDBC1, clNone, clNone },
        StylePreset { clBtnFace, clBtnFace, clNone, clNone },
        StylePreset { 0x00FDF6EF, 0x00F0DAC7, clNone, clNone },
        StylePreset { 0x00FFFFFF, 0x00EDE5E0, clNone, clNone },
        StylePreset { 0x00BFBFBF, 0x00919191, clNone, clNone },
    } };
    if (style >= presets.size())
        return std::nullopt;
    return presets[style];
}

// Stores the value and asks for a repaint only when it differs, so that setting a property to
// what it already holds costs nothing.
template<typename T> void assign(QWidget *widget, T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    widget->update();
}

} // namespace

TShader::TShader(QWidget *parent)
    : QWidget(parent)
{ }

void TShader::setFromColor(Colour colour)
{
    assign(this, m_fromColor, colour);
}

void TShader::setToColor(Colour colour)
{
    assign(this, m_toColor, colour);
}

void TShader::setFromColorMirror(Colour colour)
{
    assign(this, m_fromColorMirror, colour);
}

void TShader::setToColorMirror(Colour colour)
{
    assign(this, m_toColorMirror, colour);
}

void TShader::setDirection(bool leftToRight)
{
    assign(this, m_direction, leftToRight);
}

void TShader::setSteps(quint16 steps)
{
    assign(this, m_steps, steps);
}

QString TShader::Version() const
{
    const quint32 number = VersionNumber();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(number >> 24)
        .arg((number >> 16) & 0xFF)
        .arg((number >> 8) & 0xFF)
        .arg(number & 0xFF);
}

void TShader::setVersion(const QString &)
{
    // The version follows VersionNumber; the property is writable only so that stored dialog
    // settings naming it load without complaint.
}

quint32 TShader::VersionNumber() const
{
    return 0x01040000;
}

void TShader::setText(const QString &text)
{
    assign(this, m_text, text);
}

void TShader::setAlignment(Qt::Alignment alignment)
{
    assign(this, m_alignment, alignment & Qt::AlignHorizontal_Mask);
}

void TShader::ApplyStylePreset(quint8 style)
{
    if (const std::optional<StylePreset> preset = stylePreset(style)) {
        setFromColor(preset->from);
        setToColor(preset->to);
        setFromColorMirror(preset->fromMirror);
        setToColorMirror(preset->toMirror);
    }
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        child->update();
}

void TShader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect area = rect();
    FillShade(painter, area, !m_direction);
    if (m_text.isEmpty())
        return;
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // As the platform draws a caption: one line, an ampersand underlines the next character.
    painter.drawText(
        area, int(Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignVCenter | m_alignment),
        m_text);
}

// The band arithmetic itself (FillGradient) is the free function fillGradient, shared with the
// board's gradient bars.
void TShader::FillShade(QPainter &painter, const QRect &rect, bool vertical) const
{
    fillMirroredGradient(painter, rect, m_fromColor, m_toColor, m_fromColorMirror, m_toColorMirror,
                         vertical, shadeBands);
}

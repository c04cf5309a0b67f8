#pragma once

#include <QColor>
#include <QFont>
#include <QHeaderView>

// The band of column headers: a fixed height, every caption centred both ways and broken into
// lines where it holds a line break or does not fit its column, in the header font and colour
// on the header background. The viewer can neither click, move nor resize its sections.
class BoardHeader : public QHeaderView
{
    Q_OBJECT

public:
    static constexpr int BandHeight = 55;

    explicit BoardHeader(QWidget *parent = nullptr);

    void setLook(const QFont &font, const QColor &text, const QColor &background);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QFont m_font;
    QColor m_text;
    QColor m_background;
};

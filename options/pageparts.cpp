/*
 * Builds the headings, labels, spin edits and check boxes of the options pages with the same
 * fonts, colours and heights. The controls get fixed positions instead of a layout, so a part that
 * depends on another's geometry has to be made after it: the line after its heading, the gap label
 * after its spin edit. Only the heading line moves later, when the page is resized.
 */
#include "pageparts.h"

#include "controls/dialogparts.h"
#include "controls/windowmover.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>

namespace {

constexpr Colour headingBackground = 0x00BEA292;
// Group heading lines end this far before the page's right edge.
constexpr int lineMargin = 12;

// The horizontal line right of a group heading, at the heading's middle height, running to
// lineMargin pixels before the page's right edge; it follows the page's width.
class HeadingLine : public QFrame
{
public:
    explicit HeadingLine(QLabel *heading)
        : QFrame(heading->parentWidget())
        , m_heading(heading)
    {
        setFrameStyle(QFrame::HLine | QFrame::Sunken);
        setLineWidth(1);
        // The page's width decides the line's length, so the line watches the page. The place()
        // that follows covers a page that already has its size.
        parentWidget()->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        // False lets the page handle its own resize as well.
        return false;
    }

private:
    void place()
    {
        // A heading at x 12 that is 90 wide has right() 101, so the line starts at 102; on a page
        // 400 wide it gets 400 - 12 - 102 = 286 pixels. On a page too narrow for it the width is
        // 0, not negative.
        const int left = m_heading->geometry().right() + 1;
        const int middle = m_heading->geometry().center().y();
        setGeometry(left, middle - 1, std::max(0, parentWidget()->width() - lineMargin - left), 2);
    }

    QLabel *m_heading;
};

} // namespace

void styleEditor(QWidget *editor)
{
    editor->setFont(trebuchet(12));
    QPalette palette = editor->palette();
    // The disabled group is left out, so a disabled editor keeps its own look and can be told from
    // one that takes input.
    for (const auto group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Base, toQColor(editorBackground));
        palette.setColor(group, QPalette::Button, toQColor(editorBackground));
    }
    editor->setPalette(palette);
}

void createHeading(QWidget *page, const QString &name, const QString &text, QPoint position)
{
    QLabel *heading = createLabel(page, name, QLatin1Char(' ') + text + QLatin1Char(' '), position,
                                  trebuchet(11), clWhite);
    heading->setAutoFillBackground(true);
    QPalette palette = heading->palette();
    palette.setColor(QPalette::Window, toQColor(headingBackground));
    heading->setPalette(palette);
    // The page owns the line as its parent. The heading has its text, font and position by now,
    // which the line measures.
    new HeadingLine(heading);
    WindowMover::install(heading);
}

QLabel *createFieldLabel(QWidget *parent, const QString &name, const QString &text, int left,
                         int top)
{
    QLabel *label = createLabel(parent, name, text, QPoint(left, 0), trebuchet(12), clBlack);
    // The height is known only once the label exists. A label 4 px lower than the editor starts 2
    // px below top.
    label->move(left, top + (editorHeight - label->height()) / 2);
    return label;
}

QLabel *createGapLabel(QWidget *parent, const QString &name, const QString &text, QWidget *spin)
{
    // The spin edit must already have its geometry, and the text must hold two blanks in a row, as
    // the run is found by them.
    QLabel *label = createFieldLabel(parent, name, text, 0, spin->y());
    const qsizetype runStart = text.indexOf(QStringLiteral("  "));
    qsizetype runEnd = runStart;
    while (runEnd < text.size() && text.at(runEnd) == QLatin1Char(' '))
        ++runEnd;
    const QFontMetrics metrics(label->font());
    // If the text before the run is 40 px wide and 100 px with it, the middle is at 70; for a spin
    // edit centred at x 200 the label goes to 130.
    const int runMiddle = (metrics.horizontalAdvance(text.left(runStart))
                           + metrics.horizontalAdvance(text.left(runEnd)))
        / 2;
    label->move(spin->geometry().center().x() - runMiddle, label->y());
    label->stackUnder(spin);
    return label;
}

QSpinBox *createSpinEdit(QWidget *page, const QString &name, QPoint position, int width,
                         int minimum, int maximum)
{
    auto *spin = new QSpinBox(page);
    spin->setObjectName(name);
    styleEditor(spin);
    spin->setRange(minimum, maximum);
    spin->setAlignment(Qt::AlignCenter);
    spin->setGeometry(position.x(), position.y(), width, editorHeight);
    return spin;
}

QCheckBox *createCheckBox(QWidget *page, const QString &name, const QString &text, QPoint position)
{
    auto *box = new QCheckBox(text, page);
    box->setObjectName(name);
    box->setFont(trebuchet(12));
    box->adjustSize();
    box->move(position);
    return box;
}

/*
 * Keeps a rich-text document laid out at the widget's width and draws it straight onto the widget.
 * Text, width and font reach the document separately, through setText, resizeEvent and applyFont;
 * paintEvent only draws the result.
 */
#include "board/messageslabel.h"

#include "board/accentroom.h"
#include "board/messagemarkup.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextOption>

MessagesLabel::MessagesLabel(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_document.setUndoRedoEnabled(false);
    m_document.setDocumentMargin(0);
    QTextOption option = m_document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(option);
    applyFont();
}

void MessagesLabel::setText(const QString &msgs)
{
    m_text = msgs;
    m_document.setHtml(messageToRichText(msgs));
    update();
}

void MessagesLabel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.translate(0, m_room);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The layout paints text that has no colour of its own in the Text role, so WindowText is put
    // there.
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    // Only what shows is drawn, however long the text.
    context.clip = QRectF(event->rect().translated(0, -m_room));
    m_document.documentLayout()->draw(&painter, context);
}

void MessagesLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_document.setTextWidth(width());
}

void MessagesLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyFont();
}

void MessagesLabel::applyFont()
{
    m_document.setDefaultFont(font());
    m_room = accentRoom(font());
    update();
}

QVariant MessagesLabel::Document::loadResource(int, const QUrl &)
{
    return {};
}

#pragma once

#include <QTextDocument>
#include <QWidget>

// The label of the messages panel: shows the messages text, translated by messageToRichText, in
// the widget's font and text colour (the palette's WindowText) on a transparent background.
// Lines wrap at the widget's width, between words where they can and within a word longer than
// a line; lines below the bottom edge are cut off. Above the first line it leaves the room that
// the marks of accented capitals need (accentRoom).
//
// Its size never follows the text: it asks for no size of its own, so a long message cannot make
// the panel, or the board window, larger. Nothing the text names is ever loaded.
class MessagesLabel : public QWidget
{
    Q_OBJECT

public:
    explicit MessagesLabel(QWidget *parent = nullptr);

    // The messages text, in the markup of the message editor.
    void setText(const QString &msgs);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A document that refuses every resource: pictures, style sheets and the like stay unloaded.
    class Document : public QTextDocument
    {
    protected:
        QVariant loadResource(int type, const QUrl &name) override;
    };

    void applyFont();

    Document m_document;
    QString m_text;
    int m_room = 0;
};

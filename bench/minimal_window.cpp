// The floor for the board's cold start: the least a Qt Widgets program does to put a full-screen
// window with a 30-row table and a clock on screen. bench/run-board-figures times it beside the
// board. The last row has a colour of its own, so that an observer of the screen can tell when
// the whole table is there; the clock's text has one too.

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(&window);
    auto *clock = new QLabel(&window);
    QPalette clockPalette = clock->palette();
    clockPalette.setColor(QPalette::WindowText, QColor(0xC0, 0x20, 0x20));
    clock->setPalette(clockPalette);
    QFont clockFont = clock->font();
    clockFont.setPixelSize(24);
    clock->setFont(clockFont);
    const auto tick = [clock] { clock->setText(QTime::currentTime().toString()); };
    tick();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, clock, tick);
    timer.start(1000);
    layout->addWidget(clock);

    constexpr int rows = 30;
    constexpr int columns = 6;
    auto *table = new QTableWidget(rows, columns, &window);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setAlternatingRowColors(true);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto *item = new QTableWidgetItem(
                QStringLiteral("Row %1, column %2").arg(row + 1).arg(column + 1));
            item->setTextAlignment(Qt::AlignCenter);
            if (row == rows - 1)
                item->setBackground(QColor(0x20, 0xA0, 0x40));
            table->setItem(row, column, item);
        }
    }
    layout->addWidget(table, 1);

    window.setGeometry(window.screen()->geometry());
    window.show();
    return app.exec();
}

#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QTime>

struct ScheduleRow;

// The page table: the rows of the page on screen, in the order they were appended, and the
// grid's only data. Every change is announced with the model signals at once, so that a view
// lays itself out anew before the call returns.
class PageTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        RecId, // the table's own record number, shown in a hidden column
        IMG,
        IME_VLASNIKA,
        REGISTRACIJA,
        VREME_PRIJEMA,
        VREME_KRAJA,
        STATUS,
        REFERENT,
        ColumnCount
    };

    // The marker value (-1, 0 or 1) of a row, read from the IMG column.
    static constexpr int MarkerRole = Qt::UserRole;

    // Field lengths in characters; longer texts are cut.
    static constexpr int NameLength = 50;
    static constexpr int PlateLength = 20;
    static constexpr int StatusLength = 30;
    static constexpr int AdvisorLength = 50;

    explicit PageTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Discards every row; the table is empty afterwards.
    void close();
    // Appends a blank row, which becomes the last row and stays pending until it is filled or
    // cancelled. A row still pending is kept as it is.
    void appendBlank();
    // Takes the pending blank row out again; false when no row is pending.
    bool cancelAppend();
    // Removes the last row; false when the table is empty.
    bool removeLastRow();
    // Copies the six data fields and the marker into the last row, cutting texts to their
    // field lengths, and posts it; false when the table is empty.
    bool fillLastRow(const ScheduleRow &row, qint16 marker);
    bool hasPendingRow() const { return m_pending; }

private:
    struct Row
    {
        qint16 IMG = -1;
        QString IME_VLASNIKA;
        QString REGISTRACIJA;
        QTime VREME_PRIJEMA;
        QTime VREME_KRAJA;
        QString STATUS;
        QString REFERENT;
    };

    QVariant displayText(const Row &row, int rowNumber, int column) const;

    QList<Row> m_rows;
    bool m_pending = false;
};

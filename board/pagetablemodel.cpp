/*
 * Holds the rows of one page and serves them to a view by row, column and role. A row arrives in
 * two steps: appendBlank adds it and marks it pending, then fillLastRow writes its fields or
 * cancelAppend takes it out. The pending flag concerns the last row alone, and filling, removing
 * or clearing rows resets it. Changes to the row list sit between the begin and end calls of the
 * base class, which views need to keep their indexes right.
 */
#include "board/pagetablemodel.h"

#include "board/timetext.h"
#include "db/schedulerow.h"

#include <QLocale>

PageTableModel::PageTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

int PageTableModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent gets 0; otherwise each cell would seem to contain
    // the whole table again.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PageTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PageTableModel::data(const QModelIndex &index, int role) const
{
    // An index kept from before a removal can point past the end, so the row is checked against
    // the current size.
    if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, index.row(), index.column());
    case MarkerRole:
        return index.column() == IMG ? QVariant(row.IMG) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

QVariant PageTableModel::displayText(const Row &row, int rowNumber, int column) const
{
    switch (column) {
    case RecId:
        // Counted from the row's place on the page rather than stored: row 0 shows 1.
        return rowNumber + 1;
    case IME_VLASNIKA:
        return row.IME_VLASNIKA;
    case REGISTRACIJA:
        return row.REGISTRACIJA;
    case VREME_PRIJEMA:
        // A blank row holds invalid times, for which hourMinuteText gives an empty text.
        return hourMinuteText(row.VREME_PRIJEMA, QLocale::system());
    case VREME_KRAJA:
        return hourMinuteText(row.VREME_KRAJA, QLocale::system());
    case STATUS:
        return row.STATUS;
    case REFERENT:
        return row.REFERENT;
    default:
        // The marker column shows a picture and no text.
        return {};
    }
}

QVariant PageTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case IME_VLASNIKA:
        return QStringLiteral("Vlasnik");
    case REGISTRACIJA:
        return QStringLiteral("Registracija");
    case VREME_PRIJEMA:
        return QStringLiteral("Vrijeme prijema");
    case VREME_KRAJA:
        // The column's own caption, on two lines.
        return QStringLiteral("Procijenjeno\nvrijeme kraja");
    case STATUS:
        return QStringLiteral("Status");
    case REFERENT:
        return QStringLiteral("Servisni savjetnik");
    case IMG:
        return QString();
    default:
        return {};
    }
}

Qt::ItemFlags PageTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void PageTableModel::close()
{
    beginResetModel();
    m_rows.clear();
    m_pending = false;
    endResetModel();
}

void PageTableModel::appendBlank()
{
    const int at = int(m_rows.size());
    // The new row's number is the old size: with 3 rows on the page, row 3 is inserted.
    beginInsertRows(QModelIndex(), at, at);
    m_rows.append(Row());
    m_pending = true;
    endInsertRows();
}

bool PageTableModel::cancelAppend()
{
    // Protects a filled row: after fillLastRow this returns false and the row stays.
    if (!m_pending)
        return false;
    m_pending = false;
    return removeLastRow();
}

bool PageTableModel::removeLastRow()
{
    if (m_rows.isEmpty())
        return false;
    const int last = int(m_rows.size()) - 1;
    beginRemoveRows(QModelIndex(), last, last);
    m_rows.removeLast();
    m_pending = false;
    endRemoveRows();
    return true;
}

bool PageTableModel::fillLastRow(const ScheduleRow &source, qint16 marker)
{
    if (m_rows.isEmpty())
        return false;
    Row &row = m_rows.last();
    row.IMG = marker;
    // A shorter text comes back whole; a name of 53 characters loses its last 3.
    row.IME_VLASNIKA = source.IME_VLASNIKA.left(NameLength);
    row.REGISTRACIJA = source.REGISTRACIJA.left(PlateLength);
    row.VREME_PRIJEMA = source.VREME_PRIJEMA;
    row.VREME_KRAJA = source.VREME_KRAJA;
    row.STATUS = source.STATUS.left(StatusLength);
    row.REFERENT = source.REFERENT.left(AdvisorLength);
    m_pending = false;
    const int last = int(m_rows.size()) - 1;
    // No roles are listed, which tells views that every role changed, the marker as well as the
    // texts.
    emit dataChanged(index(last, 0), index(last, ColumnCount - 1));
    return true;
}

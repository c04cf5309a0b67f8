#pragma once

#include <QString>
#include <QStringList>

// A statement with named parameters (:name) rewritten for the client, which knows only
// positional ones ("?"). String literals, quoted identifiers and comments pass unchanged, so a
// ':x' inside them stays text.
struct PositionalStatement
{
    QString sql;
    QStringList names; // the name of each "?" in order; a name used twice appears twice
};

PositionalStatement toPositional(const QString &sql);

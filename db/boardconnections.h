#pragma once

#include "db/fbconnection.h"
#include "db/fbquery.h"

// The board's two database connections with their transactions and general queries, held for
// the whole run: the business database (SQL dialect 1) and the configuration database on the
// same server (dialect 3). The members are declared in the order they depend on each other.
struct BoardConnections
{
    FbConnection DBFirma { 1 };
    FbTransaction TRFirma { DBFirma };
    FbQuery qryFirmaData { DBFirma, TRFirma };

    FbConnection DBConfig { 3 };
    FbTransaction TRConfig { DBConfig };
    FbQuery qryConfigData { DBConfig, TRConfig };
};

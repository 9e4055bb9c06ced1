// Makes a ready sample database.
//   make-sample-db FILE                      a new SQLite database in FILE (an existing FILE is
//                                            replaced)
//   make-sample-db --dsn CONNECT [--replace] the schema and the sample rows into the database
//                                            named by the ODBC connect attributes CONNECT (e.g.
//                                            "DSN=korvelin_pg;UID=me;PWD=..."), in the dialect of
//                                            the server the driver names (PostgreSQL, MariaDB or
//                                            MySQL, SQLite); --replace first drops tables of the
//                                            same names

#include "framework/db/CDBException.h"
#include "framework/db/CDatabase.h"
#include "tools/make-sample-db/SampleDatabase.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: make-sample-db FILE\n"
                         "       make-sample-db --dsn CONNECT [--replace]\n");
    return 2;
}

// Without a dialect, the one of the server the driver names.
int Build(const CString& strConnect, std::optional<SchemaDialect> dialect, bool bReplace)
{
    try
    {
        CDatabase db;
        if (!db.Open(nullptr, FALSE, FALSE, "ODBC;" + strConnect))
        {
            std::fprintf(stderr, "make-sample-db: the connection was not made\n");
            return 1;
        }
        if (!dialect)
        {
            SchemaDialect named = SchemaDialect::SQLite;
            if (!DialectForDbms(db.GetDbmsName(), named))
            {
                std::fprintf(stderr,
                             "make-sample-db: no schema for a %s server (kvschema prints the "
                             "nearest: --postgresql, --mariadb, --sqlite)\n",
                             db.GetDbmsName().GetString());
                return 1;
            }
            dialect = named;
        }
        CreateSchema(db, *dialect, bReplace);
        FillSampleRows(db);
        db.Close();
        return 0;
    }
    catch (const CDBException& e)
    {
        std::fprintf(stderr, "make-sample-db: %s (%s)\n", static_cast<const char*>(e.m_strError),
                     static_cast<const char*>(e.m_strCallSite));
        if (dialect != SchemaDialect::SQLite && !bReplace)
            std::fprintf(stderr, "make-sample-db: --replace drops tables left by an earlier run\n");
        return 1;
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--dsn") == 0)
    {
        const bool bReplace = argc == 4 && std::strcmp(argv[3], "--replace") == 0;
        if (argc > 4 || (argc == 4 && !bReplace))
            return Usage();
        return Build(argv[2], std::nullopt, bReplace);
    }
    if (argc != 2 || argv[1][0] == '-')
        return Usage();

    std::error_code error;
    std::filesystem::remove(argv[1], error);
    if (error)
    {
        std::fprintf(stderr, "make-sample-db: cannot replace %s: %s\n", argv[1],
                     error.message().c_str());
        return 1;
    }
    return Build("DRIVER=SQLite3;Database=" + CDatabase::QuoteConnectValue(argv[1]),
                 SchemaDialect::SQLite, false);
}

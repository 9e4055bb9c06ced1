// Prints the CREATE TABLE statements of every table record class for one back end.
//   kvschema --sqlite | --postgresql

#include "tools/kvschema/KvSchema.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2 ||
        (std::strcmp(argv[1], "--sqlite") != 0 && std::strcmp(argv[1], "--postgresql") != 0))
    {
        std::fprintf(stderr, "usage: kvschema --sqlite | --postgresql\n");
        return 2;
    }
    const SchemaDialect dialect =
        std::strcmp(argv[1], "--sqlite") == 0 ? SchemaDialect::SQLite : SchemaDialect::PostgreSQL;
    for (const CString& strStatement : BuildSchema(dialect))
        std::printf("%s;\n\n", static_cast<const char*>(strStatement));
    return 0;
}

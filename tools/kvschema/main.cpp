// Prints the CREATE TABLE statements of every table record class for one back end (for MariaDB
// after the statement that lets its session read their quoted names).
//   kvschema --sqlite | --postgresql | --mariadb   (--mariadb also for MySQL 8)

#include "tools/kvschema/KvSchema.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>

int main(int argc, char** argv)
{
    const struct
    {
        const char* pszOption;
        SchemaDialect dialect;
    } options[] = {
        {"--sqlite", SchemaDialect::SQLite},
        {"--postgresql", SchemaDialect::PostgreSQL},
        {"--mariadb", SchemaDialect::MariaDB},
    };
    const auto* pOption = std::end(options);
    if (argc == 2)
        pOption =
            std::find_if(std::begin(options), std::end(options),
                         [&](const auto& o) { return std::strcmp(argv[1], o.pszOption) == 0; });
    if (pOption == std::end(options))
    {
        std::fprintf(stderr, "usage: kvschema --sqlite | --postgresql | --mariadb\n");
        return 2;
    }
    std::fputs(BuildSchemaScript(pOption->dialect), stdout);
    return 0;
}

#pragma once
// The driver manager's trace of the ODBC calls made while an object lives, read back as the
// statements sent and the rows fetched from each. unixODBC traces the whole process, whichever
// connection switched the trace on. Kept apart from the framework's headers, whose Windows types
// clash with those of <sql.h>.

#include <string>
#include <vector>

class OdbcCallTrace
{
public:
    // Starts the trace through the connection handle (CDatabase::GetConnectionHandle).
    explicit OdbcCallTrace(void* hdbc);
    ~OdbcCallTrace();
    OdbcCallTrace(const OdbcCallTrace&) = delete;
    OdbcCallTrace& operator=(const OdbcCallTrace&) = delete;

    void Stop();

    struct Query
    {
        std::string strSQL;
        int nRowsFetched = 0; // fetch calls that returned a row
    };

    // The statements whose text holds strText, in the order sent, each with the rows the program
    // fetched from it. The trace keeps only the first 128 or so characters of a statement.
    std::vector<Query> QueriesHolding(const std::string& strText) const;

private:
    void* m_hdbc;
    std::string m_strFile;
};

// How a driver's text reads in the program's boxes: the lines a driver adds that say nothing, or
// say again what another diagnostic record said, are left out, and so is what the driver repeats of
// the statements the program sent.

#include "database/DatabaseErrors.h"

#include "framework/core/TextEncoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The statement a row's driver text was given for: its text and its markers' values (nullptr:
// NULL, kBytes: bytes).
const char* const kBytes = "<bytes>";
struct Sent
{
    const char* pszSQL = nullptr;
    std::vector<const char*> values;
};

std::vector<CDBStatementSent> StatementsSent(const Sent& sent)
{
    if (sent.pszSQL == nullptr)
        return {};
    CDBStatementSent statement;
    statement.strSQL = sent.pszSQL;
    for (const char* pszValue : sent.values)
    {
        CDBStatementSent::Value& value = statement.values.emplace_back();
        value.bNull = pszValue == nullptr;
        value.bBytes = pszValue == kBytes;
        if (pszValue != nullptr && pszValue != kBytes)
            value.strText = pszValue;
    }
    return {statement};
}

// The statement of a tops import's row, as the record set writes it.
const char* const kInsertTop = "INSERT INTO \"KV_FORMATION\" (\"UWI\", \"ID\", \"FORMATION\", "
                               "\"LOG_TOP_MD\") VALUES (?, ?, ?, ?)";

TEST(DriverReasonText, KeepsEachLineThatSaysSomethingOnce)
{
    const char* const pszRemark = "INSERT INTO \"KV_WELL_REMARK\" VALUES (?, ?, ?)";
    const struct
    {
        const char* pszDriver;
        Sent sent;
        const char* pszShown;
    } cases[] = {
        // A lost PostgreSQL session: a record ended by a lone ";", then a second record that
        // repeats the record's last line.
        {"server closed the connection unexpectedly\n\tThis probably means the server terminated "
         "abnormally\n;\nThe connection has been lost\nThe connection has been lost\n",
         {},
         "server closed the connection unexpectedly\nThis probably means the server terminated "
         "abnormally\nThe connection has been lost"},
        {"ERROR: permission denied for table KV_SYSTEM_SETUP;\nError while executing the query\n",
         {},
         "ERROR: permission denied for table KV_SYSTEM_SETUP\nError while executing the query"},
        // A value the server quotes in its refusal is the reason, whatever word it begins with
        // (PostgreSQL's and MariaDB's texts for a tops import's depth).
        {"ERROR: invalid input syntax for type double precision: \"Set 1\";\nError while "
         "executing the query\n",
         {kInsertTop, {"W1", "2", "Colony", "Set 1"}},
         "ERROR: invalid input syntax for type double precision: \"Set 1\"\nError while executing "
         "the query"},
        {"ERROR: invalid input syntax for type double precision: \"With gas\";\nError while "
         "executing the query\n",
         {kInsertTop, {"W1", "2", "Colony", "With gas"}},
         "ERROR: invalid input syntax for type double precision: \"With gas\"\nError while "
         "executing the query"},
        {"Incorrect double value: 'Show Low' for column `db`.`KV_FORMATION`.`LOG_TOP_MD` at row "
         "1\n",
         {kInsertTop, {"W1", "2", "Colony", "Show Low"}},
         "Incorrect double value: 'Show Low' for column `db`.`KV_FORMATION`.`LOG_TOP_MD` at row "
         "1"},
        {"Incorrect double value: 'Call 3' for column `db`.`KV_FORMATION`.`LOG_TOP_MD` at row 1\n",
         {kInsertTop, {"W1", "2", "Colony", "Call 3"}},
         "Incorrect double value: 'Call 3' for column `db`.`KV_FORMATION`.`LOG_TOP_MD` at row 1"},
        {"value 'set' refused\nCall 3\n", {"SELECT 1", {}}, "value 'set' refused\nCall 3"},
        // The same value in the statement the driver repeats: only the statement goes.
        {"ERROR: invalid input syntax for type double precision: \"Set 1\"\nFailed to send "
         "'INSERT INTO \"KV_FORMATION\" (\"UWI\", \"ID\", \"FORMATION\", \"LOG_TOP_MD\") VALUES "
         "('W1', '2', 'Colony', 'Set 1')'\n",
         {kInsertTop, {"W1", "2", "Colony", "Set 1"}},
         "ERROR: invalid input syntax for type double precision: \"Set 1\""},
        // What a driver repeats of the statement is left out: psqlODBC's lost connection quotes
        // the statement in each of its two records, with the values written in or not, cut or
        // whole; MariaDB's syntax error quotes the statement's rest after "near"; PostgreSQL
        // shows the statement's line. A line that only quoted the statement says nothing else
        // once it is out.
        {"The connection is down\nFailed to send 'SELECT \"PRJ_ID\", \"LOG_CONFIG_ID\" FROM "
         "\"KV_LOG_LAYER\" WHERE \"PRJ_ID\" = ?'\nThe connection is down\nFailed to send "
         "'SELECT \"PRJ_ID\", \"LOG_CONFIG_ID\" FROM \"KV_LOG_LAYER\" WHERE \"PRJ_ID\" = ?'\n",
         {"SELECT \"PRJ_ID\", \"LOG_CONFIG_ID\" FROM \"KV_LOG_LAYER\" WHERE \"PRJ_ID\" = ?",
          {"MAIN"}},
         "The connection is down"},
        {"Failed to send 'insert INTO \"KV_WELL\" (\"UWI\", \n",
         {"insert INTO \"KV_WELL\" (\"UWI\", \"NAME\") VALUES (?, ?)", {"W1", nullptr}},
         ""},
        // A statement cut before its closing quote, inside the quotes of its values, then the
        // driver's reason.
        {"The connection is down\nFailed to send 'SELECT \"ID\" FROM \"KV_WELL\" WHERE \"UWI\" = "
         "'W1' AND \"NAME\" =\nserver closed the connection unexpectedly\n",
         {"SELECT \"ID\" FROM \"KV_WELL\" WHERE \"UWI\" = ? AND \"NAME\" = ?", {"W1", "N'1"}},
         "The connection is down\nserver closed the connection unexpectedly"},
        {"Failed to send 'SELECT \"ID\" FROM \"KV_WELL\" WHERE \"UWI\" = 'W1' AND \"NAME\" = "
         "'N''\nThe connection is down\n",
         {"SELECT \"ID\" FROM \"KV_WELL\" WHERE \"UWI\" = ? AND \"NAME\" = ?", {"W1", "N'1"}},
         "The connection is down"},
        // A statement that goes on in the next lines: its own line breaks, or the driver's next
        // record; the lines after the one that closes it are the driver's again.
        {"The connection is down\nFailed to send 'INSERT INTO \"KV_WELL_REMARK\" VALUES ('W1', "
         "'first line\nsecond line', 'A')';\nFailed to send 'INSERT INTO \"KV_WELL_REMARK\" "
         "VALUES ('W1', 'first line\nsecond line', 'A')'\ncould not send data to server: Broken "
         "pipe\n",
         {pszRemark, {"W1", "first line\nsecond line", "A"}},
         "The connection is down\ncould not send data to server: Broken pipe"},
        {"Failed to send 'INSERT INTO \"KV_WELL_REMARK\" VALUES ('W1', 'Show\nSet 1\nCall 3', "
         "'A')'\nserver closed the connection unexpectedly\n",
         {pszRemark, {"W1", "Show\nSet 1\nCall 3", "A"}},
         "server closed the connection unexpectedly"},
        {"Failed to send 'INSERT INTO \"KV_WELL_REMARK\" VALUES ('W1', 'Show\nSet 1\n"
         "The connection is down\n",
         {pszRemark, {"W1", "Show\nSet 1\nCall 3", "A"}},
         "The connection is down"},
        {"The connection is down\nFailed to send 'UPDATE \"KV_DIGITAL_CURVE\" SET \"SAMPLES\" = "
         "'\\x0000\n0000803f\n0000004000', \"NAME\" = 'DT\n' WHERE \"ID\" = 'DT\n",
         {"UPDATE \"KV_DIGITAL_CURVE\" SET \"SAMPLES\" = ?, \"NAME\" = ? WHERE \"ID\" = ?",
          {kBytes, "DT\n", "DT\n1"}},
         "The connection is down"},
        {"You have an error in your SQL syntax; check the manual for the right syntax to use near "
         "'FROM \"KV_WELL\" WHERE \"UWI\" = ?' at line 1\n",
         {"SELECT FROM \"KV_WELL\" WHERE \"UWI\" = ?", {"W1"}},
         "You have an error in your SQL syntax; check the manual for the right syntax to use near "
         "'...' at line 1"},
        // MariaDB cuts the rest it quotes at 80 characters and says so with "...".
        {"You have an error in your SQL syntax; check the manual that corresponds to your MariaDB "
         "server version for the right syntax to use near 'FROM \"KV_WELL_CORE\" WHERE \"UWI\" = "
         "? AND \"ID\" = ? AND \"REMARK\" = ? AND \"TOP_...' at line 1\n",
         {"SELECT FROM \"KV_WELL_CORE\" WHERE \"UWI\" = ? AND \"ID\" = ? AND \"REMARK\" = ? AND "
          "\"TOP_DEPTH\" = ?",
          {"W1", "C1", "Set 1", "2"}},
         "You have an error in your SQL syntax; check the manual that corresponds to your MariaDB "
         "server version for the right syntax to use near '...' at line 1"},
        {"ERROR: syntax error at or near \"FROM\";\nLINE 1: SELECT FROM \"KV_WELL\"\n"
         "               ^\nError while executing the query\n",
         {"SELECT FROM \"KV_WELL\"", {}},
         "ERROR: syntax error at or near \"FROM\"\nError while executing the query"},
        // psqlODBC's lost connection after a wait, as it reads with its records joined by ";".
        {"The connection is down\nFailed to send 'SELECT \"ID\" FROM \"KV_LOG_LAYER\" WHERE "
         "\"PRJ_ID\" = 'MAIN' AND \"OBJ_TYPE\" = '1'';\nFailed to send 'SELECT \"ID\" FROM "
         "\"KV_LOG_LAYER\" WHERE \"PRJ_ID\" = 'MAIN' AND \"OBJ_TYPE\" = '1''\n",
         {"SELECT \"ID\" FROM \"KV_LOG_LAYER\" WHERE \"PRJ_ID\" = ? AND \"OBJ_TYPE\" = ?",
          {"MAIN", "1"}},
         "The connection is down"},
        // A statement the server quotes from a function of its own is not the program's.
        {"FATAL:  terminating connection due to administrator command\nCONTEXT:  SQL statement "
         "\"SELECT pg_terminate_backend(pg_backend_pid())\"\n",
         {kInsertTop, {"W1", "2", "Colony", "1010"}},
         "FATAL:  terminating connection due to administrator command\nCONTEXT:  SQL statement "
         "\"SELECT pg_terminate_backend(pg_backend_pid())\""},
        // Quoted names and words are not statements; nor is a line that names one.
        {"ERROR: relation \"SELECT_KV\" does not exist\nvalue 'set' refused\n",
         {},
         "ERROR: relation \"SELECT_KV\" does not exist\nvalue 'set' refused"},
        {"ERROR: column \"LOG_TOP_MD\" of relation \"KV_FORMATION\" does not exist\n",
         {kInsertTop, {"W1", "2", "Colony", "1010"}},
         "ERROR: column \"LOG_TOP_MD\" of relation \"KV_FORMATION\" does not exist"},
        {"internal SAVEPOINT failed\n", {}, "internal SAVEPOINT failed"},
        {"first\n  \n--\n\nsecond\nfirst\n", {}, "first\nsecond"},
        // A line in UTF-8 reads as its characters in the program's Windows-1252; a line that is
        // not UTF-8 stays as it is.
        {"Relation \xC3\xA9t\xC3\xA9\n\xE9\n", {}, "Relation \xE9t\xE9\n\xE9"},
        {"\xD0\xBE \xE2\x82\xAC\n", {}, "? \x80"},
        // Quotes and spaces of other languages, in UTF-8 and Windows-1252, say nothing.
        {"\xC2\xAB\xC2\xA0\xC2\xBB\n\x93\x94\xA0\n\xE2\x80\x9C\xE2\x80\x9D\nsaid\n", {}, "said"},
        {"1\n", {}, "1"},
        {";\n \n", {}, ""},
        {"", {}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszDriver);
        EXPECT_EQ(DriverReasonText(c.pszDriver, CString(), StatementsSent(c.sent)), c.pszShown);
    }
}

// A box never shows an empty text: an error whose driver text only quoted the statement says that
// the database reported an error.
TEST(DatabaseErrorText, NeverEmpty)
{
    CDBException e(SQL_ERROR, "Failed to send 'SELECT \"ID\" FROM \"KV_WELL\"'\n", "SQLExecute");
    e.m_strSqlState = "08S01";
    e.m_statementsSent = StatementsSent({"SELECT \"ID\" FROM \"KV_WELL\"", {}});
    EXPECT_EQ(DatabaseErrorText(e), "The database reported an error (state 08S01).");
    e.m_strSqlState.Empty();
    EXPECT_EQ(DatabaseErrorText(e), "The database reported an error.");
}

// A login refused in the server's language: the reason reads as its characters in the program's
// Windows-1252, with the password masked.
TEST(LoginFailureText, GivesAReasonInUtf8AsItsCharacters)
{
    const struct
    {
        const char* pszDriver;
        const char* pszShown;
    } cases[] = {
        {"FATAL:  Passwort-Authentifizierung f\xC3\xBCr Benutzer \xC2\xBBme\xC2\xAB "
         "fehlgeschlagen\n",
         "FATAL:  Passwort-Authentifizierung f\xFCr Benutzer \xBB***\xAB fehlgeschlagen"},
        {"[ma-3.1.15][10.11.6-MariaDB]Acc\xC3\xA8s refus\xC3\xA9 pour l'utilisateur: "
         "'me'@'localhost' (mot de passe: OUI)\n",
         "[ma-3.1.15][10.11.6-MariaDB]Acc\xE8s refus\xE9 pour l'utilisateur: '***'@'localhost' "
         "(mot de passe: OUI)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszDriver);
        const CDBException e(SQL_ERROR, c.pszDriver, "SQLDriverConnect");
        EXPECT_EQ(LoginFailureText("Failed to connect to database.", e, "me"),
                  CString("Failed to connect to database.\n") + c.pszShown);
    }
}

// A lost connection in plain words, however the driver told it, with the driver's reason in
// whatever language the server speaks; a failure whose only text quoted the statement gives the
// program's words alone. A session is lost when the driver says that it ended (the rule is
// OdbcIsSessionEndedReport's, tested on the drivers): the rows give the verdict and check the
// text. A SQLite file that cannot be read or written is told as such, without a restart: the file
// put back, the connection works again.
TEST(ConnectionLostText, GivesTheDriversReasonInAnyLanguage)
{
    const char* const pszLost = "The connection to the database was lost.\n";
    const char* const pszRestart = "Restart the program to connect again.";
    const char* const pszFile = "The database file cannot be read or written.\n";
    const char* const pszTryAgain =
        "Check that the file is in its place and can be written, then try again.";
    const struct
    {
        const char* pszState;
        const char* pszOrigin;
        long nNative;
        bool bSessionEnded;
        const char* pszDriver;
        Sent sent;
        const char* pszFirst; // nullptr: not a lost connection, the reason alone is shown
        const char* pszReason;
        const char* pszLast;
    } cases[] = {
        {"57P05",
         "",
         35,
         true,
         "FATAL: terminating connection due to idle-session timeout;\nThe connection "
         "has been lost\n",
         {},
         pszLost,
         "FATAL: terminating connection due to idle-session timeout\nThe "
         "connection has been lost\n",
         pszRestart},
        {"HY000",
         "",
         8,
         true,
         "internal SAVEPOINT failed\n",
         {},
         pszLost,
         "internal SAVEPOINT failed\n",
         pszRestart},
        {"HY000",
         "",
         1,
         true,
         "FATAL:  terminating connection due to idle-session timeout\nError while "
         "preparing parameters\n",
         {},
         pszLost,
         "FATAL:  terminating connection due to idle-session timeout\n"
         "Error while preparing parameters\n",
         pszRestart},
        // A French server, in the session's Windows-1252, and libpq's own words in French: no
        // English word, yet the reason.
        {"HY000",
         "",
         1,
         true,
         "FATAL:  arr\xEAt des connexions suite \xE0 l'expiration du d\xE9lai d'inactivit\xE9 de "
         "la session\nError while preparing parameters\n",
         {},
         pszLost,
         "FATAL:  arr\xEAt des connexions suite \xE0 l'expiration du d\xE9lai d'inactivit\xE9 de "
         "la session\nError while preparing parameters\n",
         pszRestart},
        {"08S01",
         "",
         35,
         true,
         "la connexion au serveur a \xC3\xA9t\xC3\xA9 coup\xC3\xA9"
         "e de fa\xC3\xA7on inattendue\n\tLe serveur s'est peut-\xC3\xAAtre arr\xC3\xAAt\xC3\xA9 "
         "anormalement avant ou durant le\n\ttraitement de la requ\xC3\xAAte.\n",
         {},
         pszLost,
         "la connexion au serveur a \xE9t\xE9 coup\xE9"
         "e de fa\xE7on inattendue\nLe serveur s'est peut-\xEAtre arr\xEAt\xE9 anormalement "
         "avant ou durant le\ntraitement de la requ\xEAte.\n",
         pszRestart},
        // psqlODBC's lost connection: its line that quoted the statement says nothing else,
        // also when the statement was cut inside its literals; a statement that ran on into the
        // next lines leaves the driver's reason after it.
        {"08S01",
         "",
         35,
         true,
         "The connection is down\nFailed to send 'SELECT \"ID\" FROM \"KV_WELL\"'\n",
         {"SELECT \"ID\" FROM \"KV_WELL\"", {}},
         pszLost,
         "The connection is down\n",
         pszRestart},
        {"08S01",
         "",
         35,
         true,
         "The connection is down\nFailed to send 'SELECT \"ID\" FROM \"KV_WELL\" WHERE \"UWI\" "
         "= 'W1' AND \"NAME\" =\n",
         {"SELECT \"ID\" FROM \"KV_WELL\" WHERE \"UWI\" = ? AND \"NAME\" = ?", {"W1", "With gas"}},
         pszLost,
         "The connection is down\n",
         pszRestart},
        {"08S01",
         "",
         35,
         true,
         "Failed to send 'UPDATE \"KV_WELL\" SET \"REMARK\" = 'Set 1\nWith gas' WHERE \"UWI\" = "
         "'W1''\nThe connection is down\n",
         {"UPDATE \"KV_WELL\" SET \"REMARK\" = ? WHERE \"UWI\" = ?", {"Set 1\nWith gas", "W1"}},
         pszLost,
         "The connection is down\n",
         pszRestart},
        // Only the statement: the program's words alone.
        {"08S01",
         "",
         35,
         true,
         "Failed to send 'SELECT \"ID\" FROM \"KV_WELL\"'\n",
         {"SELECT \"ID\" FROM \"KV_WELL\"", {}},
         "The connection to the database was lost.",
         "",
         "\nRestart the program to connect again."},
        {"08S01",
         "[ma-3.1.15][10.11.6-MariaDB]",
         2006,
         true,
         "Server has gone away\n",
         {},
         pszLost,
         "Server has gone away\n",
         pszRestart},
        {"HY000",
         "[ma-3.1.15][10.11.6-MariaDB]",
         5014,
         true,
         "Write error: Broken pipe (32)\n",
         {},
         pszLost,
         "Write error: Broken pipe (32)\n",
         pszRestart},
        // States of class 08 that a function or a procedure raised: the session lives on.
        {"08001",
         "",
         1,
         false,
         "ERROR: cannot reach the remote server;\nError while executing "
         "the query\n",
         {},
         nullptr,
         "ERROR: cannot reach the remote server\nError while executing the query",
         ""},
        {"08S01",
         "[ma-3.1.15][10.11.6-MariaDB]",
         1644,
         false,
         "remote link down\n",
         {},
         nullptr,
         "remote link down",
         ""},
        // The SQLite database file moved away, made read-only, or replaced.
        {"HY000",
         "[SQLite]",
         8,
         false,
         "attempt to write a readonly database (8)\n",
         {},
         pszFile,
         "attempt to write a readonly database (8)\n",
         pszTryAgain},
        {"HY000",
         "[SQLite]",
         26,
         false,
         "file is not a database (26)\n",
         {},
         pszFile,
         "file is not a database (26)\n",
         pszTryAgain},
        {"HY000",
         "[SQLite]",
         19,
         false,
         "UNIQUE constraint failed: KV_WELL.UWI (19)\n",
         {},
         nullptr,
         "UNIQUE constraint failed: KV_WELL.UWI (19)",
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszDriver);
        CDBException e(SQL_ERROR, c.pszDriver, "SQLExecute");
        e.m_strSqlState = c.pszState;
        e.m_nNativeError = c.nNative;
        e.m_strStateNativeOrigin.Format("State:%s,Native:%ld,Origin:%s\n", c.pszState, c.nNative,
                                        c.pszOrigin);
        e.m_bSessionEnded = c.bSessionEnded ? TRUE : FALSE;
        e.m_statementsSent = StatementsSent(c.sent);
        EXPECT_EQ(e.IsConnectionLost(), c.pszFirst != nullptr);
        EXPECT_EQ(DatabaseErrorText(e), c.pszFirst ? CString(c.pszFirst) + c.pszReason + c.pszLast
                                                   : CString(c.pszReason));
    }
}
} // namespace

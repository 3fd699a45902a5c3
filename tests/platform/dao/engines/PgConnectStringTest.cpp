// Reading PostgreSQL connect strings and parameter markers; no server needed.
#include "platform/dao/engines/EngineError.h"
#include "platform/dao/engines/postgresql/PgConnectString.h"
#include "platform/dao/engines/postgresql/PgEngine.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace kel::dao;

std::map<std::string, std::string> Keywords(const PgConnectParams& p) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : p.keywords)
        out[k] = v;
    return out;
}

std::string ErrorOf(std::string_view text) {
    try {
        ParsePgConnectString(text);
    } catch (const EngineError& e) {
        EXPECT_EQ(e.Failure(), EngineFailure::BadConnectString);
        return e.what();
    }
    return "no error";
}

TEST(PgConnectString, UriGoesToLibpqWithoutItsPasswordInMessages) {
    const PgConnectParams p =
        ParsePgConnectString("postgresql://ann:s3cret@db.example:5433/sales?sslmode=require");
    EXPECT_TRUE(p.expandDbname);
    EXPECT_EQ(Keywords(p),
              (std::map<std::string, std::string>{
                  {"dbname", "postgresql://ann:s3cret@db.example:5433/sales?sslmode=require"}}));
    EXPECT_EQ(p.displayName, "postgresql://ann@db.example:5433/sales?sslmode=require");
    EXPECT_EQ(ParsePgConnectString("postgres://h/db?password=pw&user=u").displayName,
              "postgres://h/db?user=u");
    EXPECT_EQ(ParsePgConnectString("postgresql://[::1]:5432/db").displayName,
              "postgresql://[::1]:5432/db");
}

TEST(PgConnectString, OdbcValuesReachLibpqAsGiven) {
    const PgConnectParams p =
        ParsePgConnectString("odbc;driver={PostgreSQL Unicode}; Server = db host ;PORT=5433;"
                             "Database={my;db};UID=o'brien;PWD={p}}w;d \\\"x\"};sslmode=disable;");
    EXPECT_FALSE(p.expandDbname);
    EXPECT_EQ(Keywords(p), (std::map<std::string, std::string>{{"host", "db host"},
                                                               {"port", "5433"},
                                                               {"dbname", "my;db"},
                                                               {"user", "o'brien"},
                                                               {"password", "p}w;d \\\"x\""},
                                                               {"sslmode", "disable"}}));
    EXPECT_EQ(p.displayName, "db host:5433/my;db");
    EXPECT_EQ(p.displayName.find("p}w"), std::string::npos);
    // Without a server the display name says where libpq will look.
    EXPECT_EQ(ParsePgConnectString("ODBC;DRIVER={PostgreSQL};DATABASE=x").displayName,
              "localhost/x");
}

TEST(PgConnectString, BadInputIsNamedClearly) {
    EXPECT_NE(ErrorOf("ODBC;DRIVER={SQL Server};SERVER=x").find("'SQL Server' is not supported"),
              std::string::npos);
    EXPECT_NE(ErrorOf("ODBC;SERVER=x;DATABASE=y").find("no DRIVER"), std::string::npos);
    EXPECT_NE(ErrorOf("ODBC;DRIVER={PostgreSQL};PWD={abc").find("not closed"), std::string::npos);
    EXPECT_NE(ErrorOf("ODBC;DRIVER={PostgreSQL};PWD={abc}def").find("follows the }"),
              std::string::npos);
    EXPECT_NE(ErrorOf("ODBC;DRIVER={PostgreSQL};SRVR=x").find("SRVR is not known"),
              std::string::npos);
    EXPECT_NE(ErrorOf("ODBC;DRIVER={PostgreSQL};UID=a;uid=b").find("given twice"),
              std::string::npos);
    EXPECT_NE(ErrorOf("ODBC;DRIVER={PostgreSQL};UID=a;USER=b").find("another name"),
              std::string::npos);
    EXPECT_NE(ErrorOf("ODBC;DRIVER={PostgreSQL};justtext;").find("KEY=value"), std::string::npos);
    EXPECT_NE(ErrorOf("ODBC;DRIVER={PostgreSQL};=x").find("no key"), std::string::npos);
    EXPECT_NE(ErrorOf(std::string("ODBC;DRIVER={PostgreSQL};PWD=a\0b", 31)).find("NUL"),
              std::string::npos);
}

// Every cut of a valid string, and every byte replaced by a brace, a quote or a separator,
// parses or is refused with an EngineError: nothing else escapes and nothing crashes.
TEST(PgConnectString, DamagedInputNeverEscapesAsAnythingElse) {
    const std::string good =
        "ODBC;DRIVER={PostgreSQL};SERVER={a;b}};PORT=1;DATABASE=d;UID=u;PWD={x}}y}";
    int parsed = 0, refused = 0;
    auto attempt = [&](const std::string& text) {
        try {
            ParsePgConnectString(text);
            ++parsed;
        } catch (const EngineError& e) {
            EXPECT_EQ(e.Failure(), EngineFailure::BadConnectString) << text;
            EXPECT_NE(std::string(e.what()).find("Invalid connect string"), std::string::npos);
            ++refused;
        }
    };
    for (size_t n = 0; n <= good.size(); ++n)
        attempt(good.substr(0, n));
    for (size_t i = 5; i < good.size(); ++i)
        for (char c : {'{', '}', ';', '=', '\'', '"', '\\', ' '}) {
            std::string damaged = good;
            damaged[i] = c;
            attempt(damaged);
        }
    EXPECT_GT(parsed, 10);
    EXPECT_GT(refused, 10);
}

TEST(PgParameters, QuestionMarksBecomeNumberedDollars) {
    EXPECT_EQ(ToPgParameters("SELECT ?"), "SELECT $1");
    EXPECT_EQ(ToPgParameters("a=? AND b=? OR c=?1"), "a=$1 AND b=$2 OR c=$1");
    EXPECT_EQ(ToPgParameters("?3, ?, ?1"), "$3, $4, $1");
    EXPECT_EQ(ToPgParameters("x IN(?,?)"), "x IN($1,$2)");
    // Strings, quoted names and comments keep their question marks.
    EXPECT_EQ(ToPgParameters("SELECT '?', \"?\" -- ?\n, ? /* ? */"),
              "SELECT '?', \"?\" -- ?\n, $1 /* ? */");
    EXPECT_EQ(ToPgParameters("SELECT 'it''s ?' || ?"), "SELECT 'it''s ?' || $1");
    EXPECT_EQ(ToPgParameters("SELECT x::text FROM t"), "SELECT x::text FROM t");
    for (const char* bad : {"SELECT 'open ?", "SELECT \"open", "?0", "?99999999999"}) {
        try {
            ToPgParameters(bad);
            ADD_FAILURE() << bad << " was taken";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.Failure(), EngineFailure::Syntax) << bad;
        }
    }
}

// The place a server's error points to: a function's name, or an operator's sign (empty).
TEST(PgErrorPlace, NamesTheFunctionOrTheOperatorCalledThere) {
    const std::string sql = "SELECT 'é', f(1), \"My \"\"Fn\"\"\"(2), s.g(3) WHERE b = 1";
    EXPECT_EQ(CalledAt(sql, "13"), "f"); // é is one character of two bytes
    EXPECT_EQ(CalledAt(sql, "19"), "My \"Fn\"");
    EXPECT_EQ(CalledAt(sql, "35"), "g");
    EXPECT_EQ(CalledAt(sql, "50"), "");
    for (const char* bad : {"", "0", "x", "12x", "99", "-1"})
        EXPECT_EQ(CalledAt(sql, bad), std::nullopt) << bad;
}

} // namespace

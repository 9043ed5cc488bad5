// kvp-dbinit DATABASE [--demo]
//
// Creates the restaurant sales tables the cancellation screen works on in an
// empty database and, with --demo, fills them with a small restaurant day.
// DATABASE is named as in KVP_DATABASE: a SQLite file path, a
// postgresql://user:password@host:port/dbname URL, or an ODBC string.
// Refuses to touch a database that already holds any of these tables.
// Exit code 0 on success, 1 with a message on any failure.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QTextStream>

#include "Connection.h"
#include "DemoData.h"
#include "Exception.h"
#include "Schema.h"
#include "ado/ADO.h"

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

void usage()
{
    err() << "Uso: kvp-dbinit BANCO [--demo]\n"
             "  BANCO   arquivo SQLite, postgresql://usuario:senha@servidor:porta/banco ou texto ODBC\n"
             "  --demo  carrega também os dados de demonstração\n"
             "Cria as tabelas do cancelamento de produtos num banco vazio; não altera um banco que já as tenha.\n";
}

// Names (upper case) of the module's tables that already exist.
QStringList existingTables(TADOConnection& connection)
{
    QString sql;
    switch (connection.Dialect()) {
    case TSqlDialect::SQLite: sql = QStringLiteral("SELECT UPPER(name) FROM sqlite_master WHERE type = 'table'"); break;
    case TSqlDialect::PostgreSQL:
        sql = QStringLiteral(
            "SELECT UPPER(table_name) FROM information_schema.tables WHERE table_schema = current_schema()");
        break;
    case TSqlDialect::Oracle: sql = QStringLiteral("SELECT UPPER(table_name) FROM user_tables"); break;
    default: sql = QStringLiteral("SELECT UPPER(TABLE_NAME) FROM INFORMATION_SCHEMA.TABLES"); break;
    }
    TADOQuery q(&connection, QStringLiteral("adqTabelas"));
    q.SetSQL(sql);
    q.Open();
    QSet<QString> present;
    const QString column = q.Packet().FieldDefs.value(0).Name;
    for (q.First(); !q.Eof(); q.Next())
        present.insert(q.FieldAsString(column));
    QStringList ours;
    for (const QString& t : KvpSchema::TableNames())
        if (present.contains(t))
            ours << t;
    return ours;
}

void removeSqliteFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString database;
    bool demo = false;
    const QStringList args = app.arguments().mid(1);
    for (const QString& a : args) {
        if (a == QLatin1String("--demo")) {
            demo = true;
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            usage();
            return 0;
        } else if (a.startsWith(QLatin1String("--"))) {
            err() << "Opção desconhecida: " << a << "\n";
            usage();
            return 1;
        } else if (database.isEmpty()) {
            database = a;
        } else {
            err() << "Informe um único banco de dados.\n";
            usage();
            return 1;
        }
    }
    if (database.trimmed().isEmpty()) {
        usage();
        return 1;
    }

    TADOConnection connection(nullptr, QStringLiteral("adcDbInit"));
    connection.ConnectionString = database;
    connection.CreateIfMissing = true;
    const bool sqlite = TADOConnection::DialectOf(database) == TSqlDialect::SQLite;
    const QString sqlitePath = database.trimmed();
    const bool newFile = sqlite && !QFileInfo::exists(sqlitePath);
    const QString display = connection.DisplayName();

    try {
        connection.Open();
    } catch (const Exception& e) {
        if (newFile)
            removeSqliteFiles(sqlitePath);
        err() << MaskPasswordIn(e.Message(), database) << "\nNada foi gravado.\n";
        return 1;
    }

    QStringList summary;
    int statements = 0;
    try {
        SetADODBSession(connection);
        const QStringList present = existingTables(connection);
        if (!present.isEmpty()) {
            QStringList shown = present.mid(0, 4);
            if (present.size() > shown.size())
                shown << QStringLiteral("...");
            err() << "O banco de dados " << display << " já tem " << present.size() << " das tabelas do módulo ("
                  << shown.join(QStringLiteral(", ")) << "). Nada foi alterado.\n";
            return 1;
        }
        connection.BeginTrans();
        for (const QString& ddl : KvpSchema::CreateStatements(connection.Dialect())) {
            connection.Execute(ddl);
            ++statements;
        }
        if (demo)
            summary = LoadDemoData(connection);
        connection.CommitTrans();
    } catch (const Exception& e) {
        if (connection.InTransaction()) {
            try {
                connection.RollbackTrans();
            } catch (const Exception&) {}
        }
        connection.Close();
        if (newFile)
            removeSqliteFiles(sqlitePath);
        err() << "Falha ao criar o banco de dados " << display << ": " << MaskPasswordIn(e.Message(), database)
              << "\nNada foi gravado.\n";
        return 1;
    }

    out() << "Banco de dados criado: " << display << " (" << DialectName(connection.Dialect()) << ")\n";
    out() << "  " << KvpSchema::Tables().size() << " tabelas, " << statements - KvpSchema::Tables().size()
          << " índices.\n";
    for (const QString& line : summary)
        out() << line << "\n";
    if (!demo)
        out() << "Sem dados: use --demo para carregar os dados de demonstração.\n";
    return 0;
}

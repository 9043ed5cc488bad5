// kvp-dbinit DATABASE [--demo] [--role NAME]
// kvp-dbinit DATABASE --upgrade [--role NAME]
// kvp-dbinit DATABASE --role NAME
//
// Creates the restaurant sales tables the cancellation screen works on in an
// empty database and, with --demo, fills them with a small restaurant day.
// DATABASE is named as in KVP_DATABASE: a SQLite file path, a
// postgresql://user:password@host:port/dbname URL, or an ODBC string.
// Refuses to create over a database that already holds any of these tables;
// --upgrade brings such a database to the current schema version instead,
// and --role gives the tills' PostgreSQL role its rights.
// Exit code 0 on success, 1 with a message on any failure.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QTextStream>

#include "Atualizacao.h"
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
    err() << "Uso: kvp-dbinit BANCO [--demo] [--role PAPEL]\n"
             "     kvp-dbinit BANCO --upgrade [--role PAPEL]\n"
             "     kvp-dbinit BANCO --role PAPEL\n"
             "  BANCO      arquivo SQLite, postgresql://usuario:senha@servidor:porta/banco ou texto ODBC\n"
             "  --demo     carrega também os dados de demonstração\n"
             "  --upgrade  leva um banco criado por uma versão anterior à versão atual do esquema\n"
             "             (PostgreSQL: numa transação; SQLite: depois de uma cópia BANCO.vN.bak)\n"
             "  --role     (PostgreSQL) cria o papel dos caixas, se não existe, e lhe dá só o que o caixa\n"
             "             usa: ler as tabelas do módulo e as gravações do cancelamento, sem alterar o\n"
             "             esquema; a senha vem da variável KVP_ROLE_PASSWORD\n"
             "Cria as tabelas do cancelamento de produtos num banco vazio; não altera um banco que já as tenha.\n";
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
    bool upgrade = false;
    QString role;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--demo")) {
            demo = true;
        } else if (a == QLatin1String("--upgrade")) {
            upgrade = true;
        } else if (a == QLatin1String("--role")) {
            if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--"))) {
                err() << "--role precisa do nome do papel.\n";
                usage();
                return 1;
            }
            role = args.at(++i);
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
    // Said before anything is created: a file has no roles.
    if (!role.isEmpty() && TADOConnection::DialectOf(database) != TSqlDialect::PostgreSQL) {
        err() << "--role só vale para PostgreSQL: num arquivo SQLite o acesso é o do sistema de arquivos. Nada foi "
                 "alterado.\n";
        return 1;
    }
    if (upgrade && demo) {
        err() << "--demo só vale na criação de um banco vazio, não com --upgrade.\n";
        usage();
        return 1;
    }

    TADOConnection connection(nullptr, QStringLiteral("adcDbInit"));
    connection.ConnectionString = database;
    // Only a database being created may be a file that does not exist yet.
    connection.CreateIfMissing = !upgrade;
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

    // An existing database: brought up to date, or only its tills' role given.
    try {
        SetADODBSession(connection);
        if (upgrade || (!role.isEmpty() && !demo && !ExistingModuleTables(connection).isEmpty())) {
            int code = upgrade ? UpgradeDatabase(connection, sqlitePath, out(), err()) : 0;
            if (code == 0 && !role.isEmpty())
                code = GrantTillRole(connection, role, out(), err());
            return code;
        }
    } catch (const Exception& e) {
        if (connection.InTransaction()) {
            try {
                connection.RollbackTrans();
            } catch (const Exception&) {}
        }
        err() << "Falha em " << display << ": " << MaskPasswordIn(e.Message(), database) << "\nNada foi alterado.\n";
        return 1;
    }

    QStringList summary;
    try {
        const QStringList present = ExistingModuleTables(connection);
        if (!present.isEmpty()) {
            QStringList shown = present.mid(0, 4);
            if (present.size() > shown.size())
                shown << QStringLiteral("...");
            err() << "O banco de dados " << display << " já tem " << present.size() << " das tabelas do módulo ("
                  << shown.join(QStringLiteral(", ")) << "). Nada foi alterado.\n";
            return 1;
        }
        connection.BeginTrans();
        for (const QString& ddl : KvpSchema::CreateStatements(connection.Dialect()))
            connection.Execute(ddl);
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
    int indexes = 0;
    for (const KvpSchema::Table& t : KvpSchema::Tables())
        indexes += t.Indexes.size();
    out() << "  " << KvpSchema::Tables().size() << " tabelas, " << indexes << " índices, versão " << kVersaoEsquema
          << " do esquema.\n";
    for (const QString& line : summary)
        out() << line << "\n";
    if (!demo)
        out() << "Sem dados: use --demo para carregar os dados de demonstração.\n";
    if (!role.isEmpty()) {
        try {
            return GrantTillRole(connection, role, out(), err());
        } catch (const Exception& e) {
            if (connection.InTransaction()) {
                try {
                    connection.RollbackTrans();
                } catch (const Exception&) {}
            }
            err() << "O papel " << role << " não foi criado: " << MaskPasswordIn(e.Message(), database) << "\n";
            return 1;
        }
    }
    return 0;
}
